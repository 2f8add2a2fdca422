#pragma once
// The data places of the server modes on the selection screen: which
// place's list the screen shows. The names offered are the named places
// (DataPlaces.h); the place taken becomes the list's (TDataSentakuList's
// PlaceNo and PlacePath). Without any named place the list is the data
// root's own.

#include "dataselect/DataPlaces.h"
#include "dataselect/flows/DataSentakuList.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TDataPlaceNames {
    std::vector<std::string> Names;
    // The position of the list's place among the names (place 0 when the
    // list's place has no name any more); -1 when no place is named.
    std::int32_t Current = -1;
};

class TDataPlaceChoice final {
public:
    // dataRoot: the list's path where no place is named; system: the
    // system database that holds the places.
    TDataPlaceChoice(TDataSentakuList& list, std::string dataRoot, db::Database& system)
        : list_(list), dataRoot_(std::move(dataRoot)), places_(system)
    {}

    // Reads the named places again and takes the list's place among them,
    // or place 0 in its stead.
    TDataPlaceNames Load();
    // The place at the position among the names read last becomes the
    // list's; a position below 0 changes nothing.
    void Take(std::int32_t index);

private:
    TDataSentakuList& list_;
    std::string dataRoot_;
    TDataPlaceStore places_;
};
