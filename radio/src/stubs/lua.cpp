/*
 * Script calls run nothing; luaClose only nulls the caller's pointer.
 */
#include "morvex.h"

lua_State *lsScripts = nullptr;
uint8_t luaState = 0;

bool luaTask(event_t, uint8_t, bool) { return false; }
void luaClose(lua_State **state) { *state = nullptr; }

void startModelWizard() {}
