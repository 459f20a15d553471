#!/bin/sh
# Installs the package over the one of the earlier layout (both programs in /usr/bin, no
# documentation), then removes and purges it, with dpkg working on a root of its own: what
# apt-get install and apt-get remove do underneath. At every step the user's working folder
# is exactly as the user left it; after the upgrade the tree holds exactly the new package's
# files, after the removal no file and no folder of the package.
# Usage: upgrade.sh PACKAGE WORK_DIR
set -eu
deb=$1 work=$2
status=0
fail() { echo "FAIL: $1"; status=1; }

rm -rf -- "$work"
root=$work/root
mkdir -p -- "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: > "$root/var/lib/dpkg/status"
# The root has no libraries, fonts or shell: dependencies are not the point here, and a
# maintainer script, which the package must not have, would fail to run in it.
# dpkg's own messages go to a log, shown when it fails; it runs as any user on such a root.
in_root() {
    PATH=/usr/sbin:/usr/bin:/sbin:/bin dpkg --root="$root" --force-not-root --force-depends \
        --log=/dev/null "$@" > "$work/dpkg.log" 2>&1 || { echo "FAIL: dpkg $*:"; cat "$work/dpkg.log"; exit 1; }
}

# The earlier layout, made from this package: the same files, the programs in /usr/bin.
old=$work/old
dpkg-deb -R "$deb" "$old"
rm -f -- "$old/usr/bin/Kestrun" "$old/DEBIAN/md5sums"
mv -- "$old/usr/lib/lirandel/Lirandel" "$old/usr/lib/lirandel/Kestrun" "$old/usr/bin/"
rm -rf -- "$old/usr/lib" "$old/usr/share/doc" "$old/usr/share/man" "$old/usr/share/metainfo"
# The version that shipped that layout.
sed -i 's/^Version: .*/Version: 1.0/' "$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$work/old.deb" >/dev/null

scripts=$(dpkg-deb -I "$deb" | awk '$NF ~ /^(pre|post)(inst|rm)$/ { print $NF }')
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

# A user who has used the window: their own table, a result, a file of their own.
folder=$root/home/user/.local/share/lirandel
mkdir -p -- "$folder"
printf 'ang1 mine\r\nzz2 \377\032tail' > "$folder/data.txt"
printf 'ang1 mine\r\n' > "$folder/SearchAnswer.txt"
echo notes > "$folder/notes.txt"
(cd "$folder" && ls -la --time-style=full-iso && cat -- *) > "$work/folder-before"
folder_kept() {
    (cd "$folder" && ls -la --time-style=full-iso && cat -- *) > "$work/folder-now"
    cmp -s "$work/folder-before" "$work/folder-now" || { fail "$1 changed the working folder:"; diff "$work/folder-before" "$work/folder-now"; }
}

# Files and links under usr/ (a folder only by its files).
tree_files() { [ ! -d "$root/usr" ] || (cd "$root" && find usr ! -type d | sort); }
package_files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort; }

in_root -i "$work/old.deb"
[ -x "$root/usr/bin/Lirandel" ] || fail "the earlier layout did not install /usr/bin/Lirandel"
folder_kept "installing the earlier package"

in_root -i "$deb"
tree_files > "$work/after-upgrade"
package_files "$deb" > "$work/new-files"
diff -u "$work/new-files" "$work/after-upgrade" || fail "after the upgrade the tree is not exactly the package (- package, + tree)"
[ -L "$root/usr/bin/Kestrun" ] && [ -x "$root/usr/bin/Kestrun" ] || fail "/usr/bin/Kestrun is not a working link after the upgrade"
folder_kept "the upgrade"

in_root -r lirandel
left=$(tree_files)
[ -z "$left" ] || fail "files left after the removal: $left"
for gone in usr/lib/lirandel usr/share/lirandel usr/share/doc/lirandel; do
    [ ! -e "$root/$gone" ] || fail "/$gone is left after the removal"
done
folder_kept "the removal"

in_root -P lirandel
[ -z "$(ls "$root/var/lib/dpkg/info" | grep '^lirandel\.' || true)" ] || fail "dpkg still lists files of lirandel after the purge"
folder_kept "the purge"
exit $status
