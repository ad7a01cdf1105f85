#!/usr/bin/env bash
# Construit la base modèle à partir des scripts de db/.
#   tools/construire-modele.sh [fichier]     (par défaut : build/Modele.FDB)
#   ZOV_BUILD=/chemin tools/construire-modele.sh
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_BUILD:-$racine/build}
sortie=${1:-$construction/Modele.FDB}

if (($# > 1)); then
    printf 'usage : %s [fichier Modele.FDB]\n' "$0" >&2
    exit 2
fi

if [[ ! -f $construction/build.ninja ]]; then
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
ninja -C "$construction" -j "$(nproc)" zov-construire-modele

"$construction/bin/zov-construire-modele" "$racine/db" "$sortie"
printf 'Base modèle construite : %s\n' "$sortie"
