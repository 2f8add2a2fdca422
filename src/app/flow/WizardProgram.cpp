/*
 * The single instance of the seams, left empty until start-up fills it.
 */
#include "app/flow/WizardProgram.h"

TWizardProgram WizardProgram;
