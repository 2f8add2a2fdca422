#pragma once
// The wizard's cloud-share transfers through the data communication screen:
// a screen owned by the form, never shown, runs the receive before the data
// is used and the send after use and at close.

// Installs the factory the wizard form makes its transfer object with.
void InstallCloudShareTransfer();
