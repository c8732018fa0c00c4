#pragma once
// The model record and its sub-records. Included from datastructs.h.
