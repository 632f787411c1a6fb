// Whether a file has one name alone: asked once a list, so that its labels
// need not be looked up one by one (cli/list_mode.cpp).
#include <sys/stat.h>
#include <sys/vfs.h>
#include <linux/magic.h>

#include <algorithm>
#include <string>

#include "host/posix/host_path.h"
#include "host/posix/linux_file_system.h"

namespace host::posix {
namespace {

// File systems whose entries have no name but their own (folded at most by
// an ext4 directory's case folding): no short names as on vfat, exFAT or
// NTFS, no server's own spellings as on NFS, SMB or FUSE.
constexpr decltype(statfs::f_type) kOneNameFileSystems[] = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC,
                                                            TMPFS_MAGIC, OVERLAYFS_SUPER_MAGIC};

}  // namespace

bool LinuxFileSystem::has_one_name(const std::string& path) {
    const std::string host = host_path(path);
    struct stat status {};
    if (::lstat(host.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) return false;
    struct statfs volume {};
    return ::statfs(host.c_str(), &volume) == 0 &&
           std::ranges::find(kOneNameFileSystems, volume.f_type) != std::end(kOneNameFileSystems);
}

}  // namespace host::posix
