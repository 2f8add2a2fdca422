/*
 * Defines the one TSystemDef instance that start-up fills.
 */
#include "foundation/program/SystemDef.h"

TSystemDef SystemDef;
