/*
 * Fills the names offered from the places store and writes the chosen place's number and path into
 * the list, falling back to place 0, then to the data root.
 */
#include "dataselect/flows/DataPlaceChoice.h"

TDataPlaceNames TDataPlaceChoice::Load()
{
    places_.GetDataPlacePathList();
    TDataPlaceNames names;
    for (const TDataPlaceRec& place : places_.List)
        names.Names.push_back(place.NAME);
    names.Current = places_.IndexOfDataPlaceRec(list_.PlaceNo);
    if (names.Current < 0)
        names.Current = places_.IndexOfDataPlaceRec(0);
    if (names.Current >= 0) {
        Take(names.Current);
    } else {
        list_.PlaceNo = 0;
        list_.PlacePath = dataRoot_;
    }
    return names;
}

void TDataPlaceChoice::Take(std::int32_t index)
{
    // Load's -1, meaning no named place, therefore leaves the list as Load set it.
    if (index < 0)
        return;
    list_.PlaceNo = places_.GetDataPlaceRec(index);
    list_.PlacePath = places_.GetDataPlacePath(index);
}
