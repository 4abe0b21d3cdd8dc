# Shared by the build scripts: installs the Debian packages that are missing.
# shellcheck shell=bash

install_missing() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What the program needs to build and to run.
PROGRAM_PACKAGES=(build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n
    fonts-ipafont-gothic)

# What making the Debian package needs besides: dpkg-shlibdeps, and file for CPack.
PACKAGE_PACKAGES=(dpkg-dev file)
