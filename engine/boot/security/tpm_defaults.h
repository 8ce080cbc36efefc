// Gives the TPM questions of the Setup variable the defaults that suit the TPM fitted.
#pragma once

void ApplyTpmSetupDefaults();
