#include "morvex.h"

uint32_t activeFunctions = 0;
CustomFunctionsContext modelFunctionsContext;
CustomFunctionsContext globalFunctionsContext;

// The overrides and trim-to-variable requests start each evaluation cleared.
void evalFunctions(const CustomFunctionData *, CustomFunctionsContext &)
{
  for (auto &s : safetyCh) s = SAFETY_NONE;
  for (auto &t : trimGvar) t = -1;
}
void customFunctionsReset() {}
