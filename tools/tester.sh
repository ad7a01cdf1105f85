#!/usr/bin/env bash
# La commande qui prépare et lance tous les tests : construction, serveur Firebird
# pour les cas « serveur », ctest, puis arrêt du serveur quoi qu'il arrive.
#   tools/tester.sh [options de ctest...]
#   ZOV_BUILD=/chemin tools/tester.sh
set -euo pipefail

racine=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
construction=${ZOV_BUILD:-$racine/build}
export ZOV_BUILD=$construction

"$racine/tools/preparer.sh"

# Les tests ne touchent à aucun fichier Firebird du système : la base de sécurité
# du poste (et le mot de passe de son administrateur) doit ressortir identique.
securite_systeme=/var/lib/firebird/3.0/system/security3.fdb
empreinte_securite() {
    sha256sum -- "$securite_systeme" 2>/dev/null | cut -d' ' -f1
}
empreinte_avant=$(empreinte_securite)

serveur_lance=0
temporaire=
# shellcheck disable=SC2317 # appelée par le trap
arreter_serveur() {
    if ((serveur_lance)); then
        "$racine/tools/serveur-firebird.sh" arreter "${ZOV_FB_RACINE:-}" || true
        serveur_lance=0
    fi
}
# shellcheck disable=SC2317 # appelée par le trap
finir() {
    arreter_serveur
    if [[ -n $temporaire ]]; then rm -rf -- "$temporaire"; fi
}
trap finir EXIT

# Les fichiers de travail des tests (chaque copie du modèle, les dossiers
# temporaires, la racine du serveur Firebird des essais) vont en mémoire
# quand /dev/shm a la place : sur une machine chargée, les cas attendaient le
# disque que d'autres remplissent (une part de la galerie : 93 à 118 s sur le
# disque, 69 à 71 s en mémoire, pour le même temps de calcul). Le dossier est
# ouvert à tous comme /tmp : les postes d'essai y écrivent sous leurs comptes.
libre_ko=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }' || true)
if [[ -z ${ZOV_TEMPORAIRE_DISQUE:-} && -d /dev/shm && -w /dev/shm && ${libre_ko:-0} -ge $((4 * 1024 * 1024)) ]]; then
    temporaire=$(mktemp -d /dev/shm/zov-essais.XXXXXXXX)
    chmod 1777 -- "$temporaire"
    export TMPDIR=$temporaire
fi

# Le serveur des essais reçoit un groupe en plus du sien, comme celui du README
# rejoint « zovrivura » : l'essai des postes y met la racine des données et
# vérifie que la base reste au seul serveur. Un numéro qu'aucun groupe ne porte
# suffit, et rien ne change dans les groupes du poste.
if [[ -z ${ZOV_FB_GROUPE_SUPPLEMENTAIRE:-} ]]; then
    for ((g = 62000; g < 63000; ++g)); do
        if ! getent group "$g" >/dev/null; then
            export ZOV_FB_GROUPE_SUPPLEMENTAIRE=$g
            break
        fi
    done
fi

# Les variables (mot de passe compris) passent par la mémoire, jamais par un fichier.
variables=$("$racine/tools/serveur-firebird.sh" demarrer)
serveur_lance=1
eval "$variables"
unset variables

# Les cas « serveur » se choisissent par leur étiquette : si elle n'en choisit aucun
# alors que le serveur tourne, ils ne tourneraient jamais sans que personne le voie.
cas_serveur=$(ctest --test-dir "$construction" -N -L serveur | grep -c '^ *Test *#[0-9]*: .*Serveur' || true)
if ((cas_serveur == 0)); then
    echo "tester.sh : l'étiquette « serveur » ne choisit aucun cas alors que le serveur Firebird est démarré." >&2
    exit 1
fi

# La sortie de ctest passe telle quelle, et chaque ligne, datée, dans un journal :
# il dit quel cas a fini quand, pour nommer le premier que la mort du serveur a touché.
horodatage=$construction/Testing/Temporary/horodatage.log
mkdir -p -- "${horodatage%/*}"
horodater() {
    local ligne
    while IFS= read -r ligne || [[ -n $ligne ]]; do
        printf '%s\n' "$ligne"
        printf '%s %s\n' "$EPOCHREALTIME" "$ligne" >&3
    done 3>"$horodatage"
}

code=0
set +e
# Deux cas par processeur : les cas attendent surtout (un serveur, un pair,
# une minuterie) ; la suite entière n'occupe un processeur que 35 % de la
# durée de ses cas, les onze plus longs 29 %.
taches=$(($(nproc) * 2))
# Le délai d'un cas ne garde que d'un blocage : dix fois le plus long des cas
# sur une machine calme (une minute et demie), pour qu'une machine trois fois
# trop chargée ne tue aucun cas qui avance ; un cas plus long pose le sien
# (TIMEOUT, comme paquet.debian).
delai=900
# Un cas figé est tué à son délai sans rien dire de l'endroit : ses piles le disent avant.
"$racine/tools/piles-des-cas-figes.sh" "$construction" "$((delai - 60))" &
veille=$!
ctest --test-dir "$construction" --output-on-failure -j "$((taches > 1 ? taches : 1))" --timeout "$delai" "$@" 2>&1 | horodater
code=${PIPESTATUS[0]}
kill "$veille" 2>/dev/null || true
set -e

# Le serveur partagé doit avoir tenu jusqu'au bout : mort en route, il fait échouer
# tous les cas « serveur » qui suivent, et c'est sa mort qu'on dit, avec le premier
# cas qu'elle a touché, ses journaux et la pile de son core.
journaux=$construction/Testing/serveur-firebird
rm -rf -- "$journaux"
if ! "$racine/tools/serveur-firebird.sh" bilan "$ZOV_FB_RACINE" "$horodatage" "$journaux"; then
    code=1
elif ((code != 0)); then
    mkdir -p -- "$journaux"
    for f in serveur.log firebird.log; do
        if [[ -f $ZOV_FB_RACINE/$f ]]; then cp -- "$ZOV_FB_RACINE/$f" "$journaux/$f"; fi
    done
    echo "tester.sh : passage en échec ; les journaux du serveur Firebird partagé sont gardés dans $journaux." >&2
fi

arreter_serveur
if [[ $(empreinte_securite) != "$empreinte_avant" ]]; then
    echo "tester.sh : la base de sécurité du système ($securite_systeme) a changé pendant les tests." >&2
    code=1
fi
exit "$code"
