#!/usr/bin/env bash
# Prépare et construit tout comme tools/lancer.sh, puis lance le programme de
# reprise de l'ancien logiciel avec les arguments donnés :
#   tools/migrer.sh                 # sa fenêtre (il faut un écran)
#   tools/migrer.sh --gestion /srv/velcor/Velcor --financier /srv/velcor/Tralmo \
#       --base /var/lib/zovrivura/REPRIS/REPRIS.FDB --travail /tmp/reprise
#                                   # un essai en ligne de commande (--appliquer : la reprise)
#   ZOV_BUILD=/chemin tools/migrer.sh
# Il lit la configuration de ZovRivura (celle que tools/lancer.sh écrit) pour
# trouver les dossiers de ce poste et en créer un neuf.
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_BUILD:-$racine/build}
export ZOV_BUILD=$construction

"$racine/tools/preparer.sh"

programme=$construction/bin/ZovRivuraMigration
if [[ ! -x $programme ]]; then
    printf 'migrer : le programme %s est introuvable après la construction.\n' "$programme" >&2
    exit 1
fi

public=${PUBLIC:-}
public=${public#"${public%%[![:space:]]*}"}
public=${public%"${public##*[![:space:]]}"}
[[ -n $public ]] || public=/var/lib
while [[ $public == */ ]]; do public=${public%/}; done
if [[ ! -f $construction/bin/ZovRivura.ini && ! -f $public/Zov/ZovRivura/ZovRivura.ini ]]; then
    printf 'migrer : aucune configuration de ZovRivura sur ce poste : tools/lancer.sh en écrit une (sans elle, la fenêtre ne connaît aucun dossier).\n' >&2
fi

exec "$programme" "$@"
