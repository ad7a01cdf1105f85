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
# shellcheck disable=SC2317 # appelée par le trap
arreter_serveur() {
    if ((serveur_lance)); then
        "$racine/tools/serveur-firebird.sh" arreter "${ZOV_FB_RACINE:-}" || true
    fi
}
trap arreter_serveur EXIT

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

code=0
ctest --test-dir "$construction" --output-on-failure -j "$(nproc)" --timeout 300 "$@" || code=$?

arreter_serveur
serveur_lance=0
if [[ $(empreinte_securite) != "$empreinte_avant" ]]; then
    echo "tester.sh : la base de sécurité du système ($securite_systeme) a changé pendant les tests." >&2
    code=1
fi
exit "$code"
