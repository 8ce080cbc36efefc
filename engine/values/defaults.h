// The standard and manufacturing defaults, and the user's own.
#pragma once

#include "engine/values/variables.h"

// Builds both default caches: storage, overlaid with the controls' defaults, overlaid with the board's default images.
void LoadDefaultCaches();

// The language as it was stored when the default caches were built.
const Bytes& SavedLanguage();

EFI_STATUS SaveUserDefaults();
void RestoreUserDefaults();

// Lays the values that an NVAR store holds for the engine's variables over a cache.
void ApplyDefaultsImage(ByteView store, ValueCache& cache);
