#pragma once

// App side of the host service; filled in with the service.
class OutputVolumeClient {
public:
    static constexpr const char *kChannel = "zentaphor/output_volume";
};
