#pragma once

// What a render backend keeps in a texture's, mesh's or shader's GPU slot.
// The slot owns it and lets go with its holder; each backend knows its own
// kinds by type and frees what they hold in their destructors.
class GpuResource {
public:
    virtual ~GpuResource() = default;

protected:
    GpuResource() = default;
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
};
