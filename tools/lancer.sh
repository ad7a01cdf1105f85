#!/usr/bin/env bash
# Prépare tout, bâtit une fois le dossier d'exemple DEMO, met les dossiers au
# niveau des scripts, puis lance ZovRivura sur le dossier de démonstration.
#   tools/lancer.sh
#   ZOV_DONNEES=/chemin ZOV_BUILD=/chemin tools/lancer.sh
# Sans configuration, il en écrit une qui désigne la base DEMO et la racine
# des données, là où le programme la cherche : dans ${PUBLIC:-/var/lib}/Zov/ZovRivura.
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_BUILD:-$racine/build}
export ZOV_BUILD=$construction
donnees=${ZOV_DONNEES:-/var/lib/zovrivura}
base=$donnees/DEMO/DEMO.FDB

"$racine/tools/preparer.sh"

programme=$construction/bin/ZovRivura
if [[ ! -x $programme ]]; then
    printf 'lancer : le programme %s est introuvable après la construction.\n' "$programme" >&2
    exit 1
fi

# La configuration que lit le programme : celle posée à côté de lui, sinon
# celle du dossier commun (sous $PUBLIC, ou /var/lib quand il est vide).
# Quand il n'y en a aucune, celle du dossier commun naît ici, une seule fois :
# une configuration existante n'est jamais touchée.
public=${PUBLIC:-}
public=${public#"${public%%[![:space:]]*}"}
public=${public%"${public##*[![:space:]]}"}
[[ -n $public ]] || public=/var/lib
while [[ $public == */ ]]; do public=${public%/}; done
commun=$public/Zov/ZovRivura
if [[ -f $construction/bin/ZovRivura.ini ]]; then
    config=$construction/bin/ZovRivura.ini
elif [[ -f $commun/ZovRivura.ini ]]; then
    config=$commun/ZovRivura.ini
else
    if [[ $base$donnees == *[$'\n\r']* ]]; then
        printf 'lancer : le chemin %s ne peut pas figurer dans une configuration.\n' "$base" >&2
        exit 1
    fi
    config=$commun/ZovRivura.ini
    mkdir -p -- "$commun"
    provisoire=$config.$$.tmp
    trap 'rm -f -- "$provisoire"' EXIT
    # UTF-8 avec marque d'ordre des octets, comme le programme écrit ses fichiers.
    printf '\xEF\xBB\xBF[Base]\n; Utilisateur vide : la base s'"'"'ouvre avec le moteur embarqué.\nServeur=\nUtilisateur=\nChemin=%s\n[Donnees]\nLocal=%s/\n' \
        "$base" "$donnees" >"$provisoire"
    chmod 0644 -- "$provisoire"
    mv -n -- "$provisoire" "$config"
    trap - EXIT
    rm -f -- "$provisoire"
    printf 'lancer : configuration %s écrite pour la base %s.\n' "$config" "$base"
fi

# Une configuration d'avant la racine des données la reçoit, ajoutée à sa fin.
if ! grep -qi '^[[:space:]]*\[Donnees\]' -- "$config"; then
    printf '\n[Donnees]\nLocal=%s/\n' "$donnees" >>"$config"
    printf 'lancer : racine des données %s ajoutée à %s.\n' "$donnees" "$config"
fi

# La base modèle dont naissent les dossiers (celui-ci et ceux que crée la
# connexion) est à côté du programme, comme le paquet la pose à côté de ses
# fichiers ; elle suit celle de la construction. Celle de la racine des
# données, que tout membre du groupe écrit, n'est jamais prise.
modele=$construction/Modele.FDB
if [[ ! -f $modele ]]; then
    printf 'lancer : la base modèle %s est introuvable (tools/construire-modele.sh la construit).\n' "$modele" >&2
    exit 1
fi
mkdir -p -- "$donnees"
a_cote=$(dirname -- "$programme")/Modele.FDB
if ! cmp -s -- "$modele" "$a_cote"; then
    provisoire=$a_cote.$$.tmp
    trap 'rm -f -- "$provisoire"' EXIT
    cp -- "$modele" "$provisoire"
    mv -f -- "$provisoire" "$a_cote"
    trap - EXIT
fi

# Le dossier de démonstration est un dossier d'exemple bâti du jeu « rivura »,
# une seule fois : un dossier DEMO existant n'est jamais remplacé. Ses deux
# mots de passe, tirés au hasard, ne s'affichent qu'ici.
if [[ ! -e $donnees/DEMO ]]; then
    code=0
    "$programme" exemple silencieux DEMO || code=$?
    if ((code != 0)); then
        printf 'lancer : le dossier d'\''exemple DEMO n'\''a pas pu être créé (voir exemple.log à côté de la configuration %s).\n' "$config" >&2
        exit 1
    fi
    printf 'lancer : dossier d'\''exemple DEMO créé dans %s.\n' "$donnees"
elif [[ -f $base && ! -f $donnees/DEMO/dossier.ini ]]; then
    # Un DEMO plus ancien, simple copie du modèle, reçoit sa ligne de la
    # société et son marqueur.
    creer=$construction/bin/zov-creer-dossier
    if [[ ! -x $creer ]]; then
        printf 'lancer : le programme %s est introuvable après la construction.\n' "$creer" >&2
        exit 1
    fi
    "$creer" --nommer DEMO "Garage de démonstration"
fi

# Les dossiers de ce poste passent au niveau des scripts de db/, chacun après
# sa sauvegarde ; un dossier qu'un programme plus récent a mis à niveau est
# nommé et laissé tel quel.
mise_a_niveau=$construction/bin/zov-mettre-a-niveau
if [[ ! -x $mise_a_niveau ]]; then
    printf 'lancer : le programme %s est introuvable après la construction.\n' "$mise_a_niveau" >&2
    exit 1
fi
if ! "$mise_a_niveau"; then
    printf 'lancer : la mise à niveau des dossiers a échoué (voir ci-dessus).\n' >&2
    exit 1
fi

code=0
"$programme" verifier-connexion || code=$?
if ((code == 0)); then
    printf 'Connexion à la base de la configuration %s : réussie.\n' "$config"
else
    printf 'Connexion à la base de la configuration %s : échec (code %d).\n' "$config" "$code" >&2
    exit "$code"
fi
# Avec un écran, le programme ouvre ensuite sa fenêtre.
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    exec "$programme" "$@"
fi
printf 'lancer : pas d'\''écran (DISPLAY vide) : la fenêtre du programme ne s'\''ouvre pas.\n' >&2
exit 0
