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
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        # An ordinary user installs through sudo, or is told what root must install.
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What the program needs to build and to run. The picture reader is built on
# OpenCV and trained on the digits of the fonts listed; Qt reads WebP and TIFF
# pictures with the image format plugins.
PROGRAM_PACKAGES=(build-essential cmake ninja-build qt6-base-dev qt6-translations-l10n
    fonts-ipafont-gothic libopencv-core-dev libopencv-imgproc-dev qt6-image-formats-plugins
    fonts-dejavu-core fonts-liberation fonts-ipafont-mincho fonts-noto-cjk
    fonts-dejavu-extra fonts-urw-base35 fonts-freefont-ttf fonts-open-sans fonts-cantarell fonts-inconsolata)

# What making the Debian package needs besides: dpkg-shlibdeps, and file for CPack.
PACKAGE_PACKAGES=(dpkg-dev file)
