#pragma once

#include "scenario.h"

// Every scenario of the tool, grouped by the area of the module that provides the window.
ScenarioList allScenarios();

// One function per area, each in its own scenarios_<area>.cpp.
ScenarioList wordSearchScenarios();
ScenarioList lookupScenarios();
ScenarioList errorScenarios();
ScenarioList exportScenarios();
