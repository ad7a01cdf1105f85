#!/usr/bin/env bash
# La galerie sous AddressSanitizer : construit la galerie et la base modèle
# dans leur propre dossier (-DZOV_ASAN=ON, sans les mesures), puis fait
# toutes les planches dans les six thèmes à 96 et 144 dpi (les cas CTest de la
# galerie) ; finit en erreur au premier rapport d'ASan (sortie complète dans le
# dossier de construction).
#   tools/galerie-asan.sh
#   ZOV_ASAN_DOSSIER=/chemin ZOV_TACHES=3 tools/galerie-asan.sh
#   ZOV_DEBOGAGE=ON tools/galerie-asan.sh   (-O2 -g : les rapports ont leurs numéros de ligne)
# Trop lourd pour chaque passage de l'intégration (tout le code est
# reconstruit instrumenté) : à lancer quand la galerie ou ses contrôles changent.
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_ASAN_DOSSIER:-$racine/build-asan}
taches=${ZOV_TACHES:-3}

# Les fuites de Qt et de Firebird à la sortie ne sont pas ce que l'on cherche
# (la base modèle se construit elle aussi sous ASan).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:halt_on_error=1}

mkdir -p "$construction"
journal=$construction/construction.log
if [[ ! -f "$construction/build.ninja" ]]; then
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOV_DEBOGAGE="${ZOV_DEBOGAGE:-OFF}" -DZOV_ASAN=ON \
        -DZOV_BENCH=OFF >"$journal" 2>&1 || { cat "$journal" >&2; exit 1; }
fi
ninja -C "$construction" -j "$taches" galerie modele >"$journal" 2>&1 || { cat "$journal" >&2; exit 1; }

# Les planches sont les cas CTest de la galerie (galerie.planches.*) : la même
# passe que l'intégration, ici instrumentée ; la base modèle est leur préalable.
export QT_QPA_PLATFORM=offscreen
sortie=$construction/galerie-asan.txt
if ! ctest --test-dir "$construction" -R '^(modele\.construction|galerie\.)' -j "$taches" --output-on-failure >"$sortie" 2>&1; then
    grep -m1 -A40 'ERROR: AddressSanitizer' "$sortie" >&2 || tail -n 40 "$sortie" >&2
    echo "galerie sous ASan : ÉCHEC (voir $sortie)" >&2
    exit 1
fi
echo "galerie sous ASan : toutes les planches, aucun rapport"
