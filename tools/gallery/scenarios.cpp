#include "scenarios.h"

ScenarioList allScenarios()
{
    ScenarioList all;
    // One line per area; each area keeps its scenarios in scenarios_<area>.cpp.
    for (ScenarioList area : {wordSearchScenarios(), lookupScenarios(), errorScenarios(), exportScenarios()})
        for (Scenario &scenario : area)
            all.push_back(std::move(scenario));
    return all;
}
