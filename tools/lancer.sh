#!/usr/bin/env bash
# Prépare tout puis lance ZovRivura sur le dossier de démonstration :
# pour l'instant, la vérification de la connexion à sa base.
#   tools/lancer.sh
#   ZOV_DONNEES=/chemin ZOV_BUILD=/chemin tools/lancer.sh
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_BUILD:-$racine/build}
export ZOV_BUILD=$construction
donnees=${ZOV_DONNEES:-/var/lib/zovrivura}
base=$donnees/DEMO/DEMO.FDB

"$racine/tools/preparer.sh"

# Le dossier de démonstration naît d'une copie de la base modèle, une seule fois :
# une base existante n'est jamais écrasée.
if [[ ! -e $base ]]; then
    modele=$construction/Modele.FDB
    if [[ ! -f $modele ]]; then
        printf 'lancer : la base modèle %s est introuvable (tools/construire-modele.sh la construit).\n' "$modele" >&2
        exit 1
    fi
    mkdir -p -- "$(dirname -- "$base")"
    provisoire=$base.$$.tmp
    trap 'rm -f -- "$provisoire"' EXIT
    cp -- "$modele" "$provisoire"
    mv -n -- "$provisoire" "$base"
    trap - EXIT
    rm -f -- "$provisoire"
    printf 'lancer : dossier DEMO créé dans %s à partir de la base modèle.\n' "$donnees"
fi

programme=$construction/bin/ZovRivura
if [[ ! -x $programme ]]; then
    printf 'lancer : le programme %s est introuvable après la construction.\n' "$programme" >&2
    exit 1
fi

code=0
"$programme" verifier-connexion "$base" || code=$?
if ((code == 0)); then
    printf 'Connexion à la base %s : réussie.\n' "$base"
else
    printf 'Connexion à la base %s : échec (code %d).\n' "$base" "$code" >&2
fi
exit "$code"
