/*
 * Defines the one shared TACCINF instance that AccInf.h declares extern.
 */
#include "foundation/data/AccInf.h"

TACCINF AccInf;
