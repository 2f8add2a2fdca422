#pragma once
// Gives the data-selection screen its data communication for cloud-shared
// data: the communication settings dialog for the folder, and the area's
// receive, release and send through a data communication screen of its own.

void InstallCloudShareSetting();
