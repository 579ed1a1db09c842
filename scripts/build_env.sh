# Sourced by scripts/run.sh and scripts/test.sh: the compiler cache's settings
# for this checkout. CMake calls ccache straight as the compiler launcher, so
# they travel in the environment:
# - paths below the checkout are hashed relative to it, so every clone of the
#   repository shares one cache;
# - precompiled headers are accepted, and the hash of an unchanged header
#   (the precompiled ones are large) is remembered by its inode;
# - this build's own counters go to a statistics log in build/, read back by
#   tlv_cache_stats (the cache's shared counters are left alone).
TLV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$TLV_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_INODECACHE=1
export CCACHE_STATSLOG="$TLV_ROOT/build/ccache-stats.log"

# Starts a new statistics log (call before a build stage).
tlv_cache_reset() { rm -f "$CCACHE_STATSLOG"; }

# Prints what the compiler cache served since the last tlv_cache_reset.
tlv_cache_stats() {
  command -v ccache >/dev/null || return 0
  if [ ! -s "$CCACHE_STATSLOG" ]; then
    echo "   compiler cache: 0 hits, 0 misses"
    return 0
  fi
  ccache --show-log-stats -v 2>/dev/null | awk '
    /^ *Hits:/ && !h { split($2, a, "/"); hit = a[1]; h = 1 }
    /^ *Misses:/ && !m { split($2, a, "/"); miss = a[1]; m = 1 }
    END { printf "   compiler cache: %d hits, %d misses\n", hit, miss }' || true
}
