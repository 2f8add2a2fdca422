#pragma once
// Gives the data-selection screen its cloud-share settings: the
// communication settings dialog for the folder, and the first upload into
// a newly chosen area through the cloud-share transfer the wizard uses.

void InstallCloudShareSetting();
