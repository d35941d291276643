# Shared by ./run, ./test and ./bench, which change to the project's root before they read it.

install_packages() {
    local package missing=() sudo=()
    for package in $(sed 's/#.*//' packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build DIRECTORY SANITIZERS [TARGET...]
build() {
    local directory=$1 sanitizers=$2
    shift 2
    [[ -f $directory/build.ninja ]] || cmake -S . -B "$directory" -G Ninja -DQEL_SANITIZE="$sanitizers"
    ninja -C "$directory" "$@"
}
