#pragma once
// How the process's heap gives memory back. Most of what the game allocates is made once
// per scene (decoded pictures and sounds until the devices have their copies, meshes, the
// GL driver's textures and off-screen pictures), and after a scene is built the process
// should hold what that scene uses, not the high-water mark of every scene before it.
//
// glibc's allocator, left to itself, raises its threshold for serving a block from its own
// mapping each time such a block is freed, until blocks of megabytes come from the heap,
// whose free middle stays resident. Held at its starting value, every large block is a
// mapping of its own and goes back to the system when freed; and once a scene is built,
// the heap's free pages are returned. Elsewhere (another C library, the browser's fixed
// heap) both are no-ops.

namespace engine {

class HeapPolicy {
public:
    // Once, before the game allocates much; called again it changes nothing.
    static void apply();
    // Returns the heap's free pages to the system: after a scene is built, not per frame
    // (it walks the whole heap).
    static void releaseFreePages();
};

} // namespace engine
