#!/usr/bin/env bash
# Serveur Firebird 3 privé pour les tests « serveur », sur 127.0.0.1 et un port libre.
#
#   eval "$(tools/serveur-firebird.sh demarrer)"   # exporte les variables ZOV_FB_*
#   tools/serveur-firebird.sh arreter              # arrête celui de $ZOV_FB_RACINE
#   tools/serveur-firebird.sh couper [racine]      # TERM puis KILL, la racine et ses bases gardées
#   tools/serveur-firebird.sh relancer [racine]    # le relance sur la même racine et le même port
#   tools/serveur-firebird.sh etat [racine]        # 0 s'il tourne ; sinon 1 et « statut instant » de sa fin
#   tools/serveur-firebird.sh bilan [racine] [journal] [dossier]  # sa mort dite, journaux et core gardés
#
# couper et relancer jouent un redémarrage du serveur (mise à jour, coupure de
# courant) pour les tests qui vérifient que le programme s'en remet.
#
# Option des essais du README (« adduser firebird zovrivura » sur le serveur) :
#   ZOV_FB_GROUPE_SUPPLEMENTAIRE=<gid> au démarrage donne au compte du serveur ce
#   groupe en plus des siens (relancer le reprend), et demarrer l'exporte.
#
# Chaque démarrage a sa propre racine Firebird (copie de la configuration et de la
# base de sécurité, dossier de verrous, journal) dans un dossier temporaire : les
# fichiers du système (/etc/firebird, /var/lib/firebird/3.0/system/security3.fdb,
# /tmp/firebird) ne sont jamais modifiés, un serveur Firebird du poste continue de
# tourner à côté, et deux lancements des tests sur une même machine ne se gênent pas.
#
# Le mot de passe SYSDBA est tiré à chaque démarrage et ne sort que sur la sortie
# standard, sous forme de lignes « export » à évaluer : il n'est écrit dans aucun
# fichier du projet ni dans aucun journal.
set -euo pipefail

readonly HOTE=127.0.0.1
readonly UTILISATEUR_FB=SYSDBA
readonly COMPTE=firebird
readonly SERVEUR=/usr/sbin/firebird
readonly SECURITE_SYSTEME=/var/lib/firebird/3.0/system/security3.fdb
readonly CONFIG_SYSTEME=/etc/firebird/3.0

erreur() {
    printf 'serveur-firebird : %s\n' "$*" >&2
}

info() {
    printf 'serveur-firebird : %s\n' "$*" >&2
}

# Instant de démarrage d'un processus (champ 22 de /proc/PID/stat) : avec le pid,
# il désigne un processus sans confusion possible avec un pid réutilisé.
debut_processus() {
    local stat
    { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
    stat=${stat##*) }
    local -a champs
    read -r -a champs <<<"$stat"
    # champs[0] est l'état (champ 3) ; un zombie est déjà terminé.
    [[ ${champs[0]} != Z && ${champs[0]} != X ]] || return 1
    printf '%s\n' "${champs[19]}"
}

# Vrai si PID vit encore, est bien le même processus (DEBUT) et exécute PROGRAMME.
processus_est() {
    local pid=$1 debut=$2 programme=$3 actuel exe
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    actuel=$(debut_processus "$pid") || return 1
    [[ -z $debut || $actuel == "$debut" ]] || return 1
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
    [[ ${exe% (deleted)} == "$programme" ]]
}

# Le serveur de cette racine : le processus firebird dont l'environnement porte
# FIREBIRD=<racine> (on ne touche jamais à un autre serveur du poste).
serveur_de_racine() {
    local racine=$1 pid v
    local -a env
    for pid in $(pgrep -x -u "$COMPTE" firebird || true); do
        processus_est "$pid" "" "$SERVEUR" || continue
        { mapfile -d "" -t env <"/proc/$pid/environ"; } 2>/dev/null || continue
        for v in "${env[@]}"; do
            if [[ $v == "FIREBIRD=$racine" ]]; then
                printf '%s\n' "$pid"
                return 0
            fi
        done
    done
    return 1
}

port_repond() {
    timeout 2 bash -c "exec 3<>/dev/tcp/$HOTE/$1" 2>/dev/null
}

# Un port que personne n'écoute, tiré au hasard (le serveur peut encore le perdre
# entre ce choix et son ouverture : demarrer en tire alors un autre).
port_libre() {
    local essais=50 port
    while ((essais > 0)); do
        port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        if [[ -z $(ss -Hltn "sport = :$port" 2>/dev/null) ]] && ! port_repond "$port"; then
            printf '%s\n' "$port"
            return 0
        fi
        essais=$((essais - 1))
    done
    return 1
}

# Attend jusqu'à N dixièmes de seconde que PID (DEBUT) ait disparu.
attendre_fin() {
    local pid=$1 debut=$2 dixiemes=$3
    while ((dixiemes > 0)); do
        processus_est "$pid" "$debut" "$SERVEUR" || return 0
        sleep 0.1
        dixiemes=$((dixiemes - 1))
    done
    ! processus_est "$pid" "$debut" "$SERVEUR"
}

# Arrête le serveur d'une racine : TERM, puis KILL s'il est encore là après
# DIXIEMES dixièmes de seconde ; la racine reste.
couper_serveur() {
    local racine=$1 dixiemes=$2 pid="" debut=""
    if [[ -f $racine/processus ]]; then
        read -r pid debut <"$racine/processus" || true
    fi
    processus_est "$pid" "$debut" "$SERVEUR" || { pid=""; debut=""; }
    if [[ -z $pid ]] && pid=$(serveur_de_racine "$racine"); then
        debut=$(debut_processus "$pid") || pid=""
    fi
    if [[ -n $pid ]]; then
        kill -TERM "$pid" 2>/dev/null || true
        if ! attendre_fin "$pid" "$debut" "$dixiemes"; then
            ((dixiemes < 100)) || erreur "le serveur (pid $pid) ne s'arrête pas : arrêt forcé."
            kill -KILL "$pid" 2>/dev/null || true
            attendre_fin "$pid" "$debut" 50 || {
                erreur "le serveur (pid $pid) est toujours là ; racine conservée dans $racine."
                return 1
            }
        fi
        # Le bash qui l'attendait note sa fin : on le laisse finir avant d'effacer la racine.
        local i
        for ((i = 0; i < 20; ++i)); do
            [[ -e $racine/fin ]] && break
            sleep 0.1
        done
    fi
    rm -f -- "$racine/processus"
}

# Arrête le serveur d'une racine (TERM, puis KILL s'il traîne) et efface la racine.
arreter_racine() {
    local racine=$1
    couper_serveur "$racine" 100 || return 1
    rm -rf -- "$racine"
}

verifier_prerequis() {
    if ((EUID != 0)); then
        erreur "à lancer en root (il faut agir pour le compte « $COMPTE »)."
        exit 1
    fi
    local programme
    for programme in "$SERVEUR" isql-fb fbsvcmgr openssl runuser setpriv timeout setsid ss pgrep; do
        if ! command -v "$programme" >/dev/null; then
            erreur "« $programme » est introuvable : lancez d'abord tools/preparer.sh."
            exit 1
        fi
    done
    if ! id "$COMPTE" >/dev/null 2>&1 || [[ ! -f $SECURITE_SYSTEME || ! -f $CONFIG_SYSTEME/firebird.conf ]]; then
        erreur "Firebird 3 n'est pas installé correctement (compte « $COMPTE », $SECURITE_SYSTEME ou $CONFIG_SYSTEME absent) : lancez tools/preparer.sh."
        exit 1
    fi
}

# Le fichier des messages du moteur, cherché à côté de sa bibliothèque.
fichier_messages() {
    local f
    for f in /usr/lib/*/firebird/3.0/firebird.msg /usr/lib/firebird/3.0/firebird.msg /usr/share/firebird/3.0/firebird.msg; do
        if [[ -f $f ]]; then
            printf '%s\n' "$f"
            return 0
        fi
    done
    return 1
}

# La racine privée : configuration du système recopiée, puis notre port, notre
# base de sécurité et rien d'autre.
preparer_racine() {
    local racine=$1 port=$2 messages
    messages=$(fichier_messages) || {
        erreur "firebird.msg introuvable : lancez tools/preparer.sh."
        return 1
    }
    install -d -o "$COMPTE" -g "$COMPTE" -m 0750 -- "$racine/verrous"
    # Le serveur tourne pour le compte firebird : les bases et leur dossier doivent
    # lui être accessibles en écriture (setgid : les fichiers créés restent du groupe).
    install -d -o "$COMPTE" -g "$COMPTE" -m 2770 -- "$racine/bases"
    local f
    for f in plugins.conf fbintl.conf; do
        if [[ -f $CONFIG_SYSTEME/$f ]]; then
            install -o "$COMPTE" -g "$COMPTE" -m 0640 -- "$CONFIG_SYSTEME/$f" "$racine/$f"
        fi
    done
    install -o "$COMPTE" -g "$COMPTE" -m 0644 -- "$messages" "$racine/firebird.msg"
    install -o "$COMPTE" -g "$COMPTE" -m 0600 -- "$SECURITE_SYSTEME" "$racine/security3.fdb"
    (
        umask 027
        {
            grep -v -E '^[[:space:]]*(RemoteBindAddress|RemoteServicePort|SecurityDatabase)[[:space:]]*=' \
                "$CONFIG_SYSTEME/firebird.conf" || true
            printf 'RemoteBindAddress = %s\nRemoteServicePort = %s\nSecurityDatabase = %s\n' \
                "$HOTE" "$port" "$racine/security3.fdb"
        } >"$racine/firebird.conf"
        printf 'security.db = %s\n{\n\tRemoteAccess = false\n\tDefaultDbCachePages = 50\n}\n' \
            "$racine/security3.fdb" >"$racine/databases.conf"
    )
    chown "$COMPTE:$COMPTE" -- "$racine/firebird.conf" "$racine/databases.conf"
}

# Le moteur embarqué de la racine, pour le compte firebird : tout ce qu'il lit et
# écrit est sous la racine.
moteur_de_racine() {
    local racine=$1
    shift
    runuser -u "$COMPTE" -- env -u ISC_USER -u ISC_PASSWORD \
        FIREBIRD="$racine" FIREBIRD_LOCK="$racine/verrous" "$@"
}

# Le mot de passe passe par un fichier d'un dossier privé, lu sur l'entrée standard
# de isql-fb (rien sur une ligne de commande), effacé aussitôt.
poser_mot_de_passe() {
    local racine=$1 mot_de_passe=$2 sortie statut=0
    local prive=$racine/mdp
    install -d -o root -g root -m 0700 -- "$prive"
    (
        umask 077
        printf "ALTER USER %s PASSWORD '%s';\nCOMMIT;\n" "$UTILISATEUR_FB" "$mot_de_passe" >"$prive/mot-de-passe.sql"
    )
    sortie=$(moteur_de_racine "$racine" isql-fb -q -b -user "$UTILISATEUR_FB" "$racine/security3.fdb" \
        <"$prive/mot-de-passe.sql" 2>&1) || statut=$?
    rm -rf -- "$prive"
    if ((statut != 0)); then
        erreur "le mot de passe SYSDBA n'a pas pu être posé dans la copie privée de la base de sécurité :"
        printf '%s\n' "${sortie//"$mot_de_passe"/********}" >&2
        return 1
    fi
}

# La bibliothèque des collations d'ICU (libicui18n), que le serveur charge d'avance
# et garde toute sa vie. Le moteur (libEngine12) se décharge deux minutes environ
# après le dernier attachement et referme avec lui libicui18n, mais libicuuc reste
# (le client du serveur la tient) avec un cache dont les entrées désignent le code
# refermé : la collation française suivante (ZOV_FR) fait tomber le serveur
# (SIGSEGV dans ucol_open). Les programmes du logiciel ne la referment jamais : Qt
# la lie.
bibliotheque_icu() {
    ldconfig -p 2>/dev/null | awk '$1 ~ /^libicui18n\.so\.[0-9]+$/ && $NF ~ /^\// && t == "" { t = $NF } END { if (t != "") print t }'
}

# --- Option ZOV_FB_GROUPE_SUPPLEMENTAIRE : le groupe noté dans la racine au
# démarrage, ajouté aux groupes du compte ; sans lui, ceux du compte seuls.
groupes_du_serveur() {
    local racine=$1
    if [[ -f $racine/groupe-supplementaire ]]; then
        printf -- '--groups=%s,%s\n' "$(id -G "$COMPTE" | tr ' ' ',')" "$(<"$racine/groupe-supplementaire")"
    else
        printf -- '--init-groups\n'
    fi
}
noter_groupe_supplementaire() {
    local racine=$1 groupe=${ZOV_FB_GROUPE_SUPPLEMENTAIRE:-}
    [[ -n $groupe ]] || return 0
    if [[ ! $groupe =~ ^[0-9]+$ ]] || ((groupe == 0)); then
        erreur "ZOV_FB_GROUPE_SUPPLEMENTAIRE doit être un numéro de groupe autre que 0 (reçu : « $groupe »)."
        return 1
    fi
    printf '%s\n' "$groupe" >"$racine/groupe-supplementaire"
}
# --- Fin de l'option.

# Lance le serveur de la racine et attend qu'il écoute ; 1 s'il ne répond pas.
lancer_serveur() {
    local racine=$1 port=$2 dixiemes=200 pid="" icu
    icu=$(bibliotheque_icu)
    if [[ -z $icu ]]; then
        erreur "libicui18n introuvable (ldconfig -p) : les collations ICU des dossiers en ont besoin."
        return 1
    fi
    rm -f -- "$racine/fin"
    # Un bash en root attend le serveur et note, à sa fin, son statut (128 + n pour
    # le signal n) et l'instant : une mort en plein passage des tests se dit alors.
    # setpriv plutôt que runuser : sans session PAM, la limite des images mémoire
    # reste levée, et une mort par signal laisse son core dans /tmp, où le serveur
    # se place, que « bilan » garde avec les journaux. Le masque est celui que
    # le complément du paquet donne au service (UMask=0007) : ce que le serveur
    # écrit dans un dossier du groupe lui reste en lecture et en écriture.
    # shellcheck disable=SC2016 # développé par le bash lancé
    setsid bash -c '
        ulimit -c unlimited 2>/dev/null
        umask 0007
        setpriv --reuid="$3" --regid="$3" "$6" -- \
            env HOME="$4" USER="$3" LOGNAME="$3" LD_PRELOAD="$5" FIREBIRD="$1" FIREBIRD_LOCK="$1/verrous" "$2" \
            </dev/null >>"$1/serveur.log" 2>&1
        statut=$?
        printf "%s %s\n" "$statut" "$EPOCHREALTIME" >"$1/fin.tmp" && mv -f -- "$1/fin.tmp" "$1/fin"
    ' _ "$racine" "$SERVEUR" "$COMPTE" "$(getent passwd "$COMPTE" | cut -d: -f6)" "$icu" "$(groupes_du_serveur "$racine")" \
        </dev/null >/dev/null 2>&1 &
    while ((dixiemes > 0)); do
        if [[ -z $pid ]]; then
            pid=$(serveur_de_racine "$racine") || pid=""
        fi
        if [[ -n $pid ]]; then
            if ! processus_est "$pid" "" "$SERVEUR"; then
                return 1
            fi
            if port_repond "$port"; then
                if ! grep -qF -- "$icu" "/proc/$pid/maps"; then
                    erreur "le serveur (pid $pid) n'a pas chargé $icu d'avance."
                    return 1
                fi
                printf '%s %s\n' "$pid" "$(debut_processus "$pid")" >"$racine/processus"
                return 0
            fi
        fi
        sleep 0.1
        dixiemes=$((dixiemes - 1))
    done
    return 1
}

montrer_journaux() {
    local racine=$1 f
    for f in "$racine/serveur.log" "$racine/firebird.log"; do
        if [[ -s $f ]]; then
            printf '  %s :\n' "$f" >&2
            tail -n 15 "$f" | sed 's/^/  /' >&2
        fi
    done
}

demarrer() {
    verifier_prerequis
    local racine
    racine=$(mktemp -d /tmp/zov-fb-XXXXXXXX)
    chmod 0755 -- "$racine"
    # shellcheck disable=SC2064 # la racine est connue maintenant
    trap "arreter_racine '$racine' || true" EXIT
    noter_groupe_supplementaire "$racine" || exit 1

    local essais=5 port="" pret=0 mot_de_passe
    mot_de_passe=$(openssl rand -hex 12)
    while ((essais > 0)); do
        port=$(port_libre) || {
            erreur "aucun port libre trouvé sur $HOTE."
            exit 1
        }
        if [[ ! -f $racine/security3.fdb ]]; then
            preparer_racine "$racine" "$port" || exit 1
            poser_mot_de_passe "$racine" "$mot_de_passe" || exit 1
        else
            sed -i "s/^RemoteServicePort = .*/RemoteServicePort = $port/" "$racine/firebird.conf"
        fi
        if lancer_serveur "$racine" "$port"; then
            pret=1
            break
        fi
        # Port pris entre le choix et l'ouverture, le plus souvent : un autre.
        local perdu
        if perdu=$(serveur_de_racine "$racine"); then
            kill -KILL "$perdu" 2>/dev/null || true
        fi
        essais=$((essais - 1))
    done
    if ((!pret)); then
        erreur "le serveur Firebird ne répond pas sur $HOTE:$port."
        montrer_journaux "$racine"
        exit 1
    fi

    # Le port répond : reste à savoir si le compte et le mot de passe sont acceptés.
    local attente=20
    until ISC_USER=$UTILISATEUR_FB ISC_PASSWORD=$mot_de_passe \
        fbsvcmgr "$HOTE/$port:service_mgr" info_server_version >/dev/null 2>&1; do
        attente=$((attente - 1))
        if ((attente == 0)); then
            erreur "le serveur répond mais refuse la connexion de $UTILISATEUR_FB."
            montrer_journaux "$racine"
            exit 1
        fi
        sleep 0.25
    done
    trap - EXIT

    info "serveur Firebird démarré sur $HOTE:$port, racine privée $racine."
    printf 'export ZOV_FB_SERVEUR=%q\n' "$HOTE"
    printf 'export ZOV_FB_PORT=%q\n' "$port"
    printf 'export ZOV_FB_UTILISATEUR=%q\n' "$UTILISATEUR_FB"
    printf 'export ZOV_FB_MOT_DE_PASSE=%q\n' "$mot_de_passe"
    printf 'export ZOV_FB_DOSSIER=%q\n' "$racine/bases"
    printf 'export ZOV_FB_RACINE=%q\n' "$racine"
    if [[ -f $racine/groupe-supplementaire ]]; then
        printf 'export ZOV_FB_GROUPE_SUPPLEMENTAIRE=%q\n' "$(<"$racine/groupe-supplementaire")"
    fi
}

# La racine nommée (ou celle de ZOV_FB_RACINE), si c'est bien une racine de ce
# script et un dossier à moi.
racine_acceptee() {
    local racine=${1:-${ZOV_FB_RACINE:-}}
    if [[ -z $racine ]]; then
        erreur "quel serveur ? ZOV_FB_RACINE n'est pas posée."
        return 2
    fi
    if [[ ! $racine =~ ^/tmp/zov-fb-[A-Za-z0-9]{8}$ || -L $racine || ! -d $racine || ! -O $racine ]]; then
        erreur "$racine n'est pas une racine de ce script : je n'y touche pas."
        return 1
    fi
    printf '%s\n' "$racine"
}

# Le serveur s'arrête comme lors d'une coupure : TERM, KILL une seconde plus
# tard s'il est encore là ; ses bases restent pour relancer.
couper() {
    ((EUID == 0)) || { erreur "à lancer en root."; exit 1; }
    local racine
    racine=$(racine_acceptee "${1:-}") || exit $?
    couper_serveur "$racine" 10 || exit 1
    info "serveur Firebird coupé (racine $racine gardée)."
}

# Le même serveur reparti : même racine, même port, même mot de passe.
relancer() {
    ((EUID == 0)) || { erreur "à lancer en root."; exit 1; }
    local racine port
    racine=$(racine_acceptee "${1:-}") || exit $?
    if serveur_de_racine "$racine" >/dev/null; then
        info "le serveur de $racine tourne déjà."
        return 0
    fi
    port=$(sed -n 's/^RemoteServicePort = \([0-9][0-9]*\)$/\1/p' "$racine/firebird.conf")
    if [[ -z $port ]]; then
        erreur "port introuvable dans $racine/firebird.conf."
        exit 1
    fi
    # Juste après une coupure, le port peut rester tenu un instant par les
    # connexions du serveur tué : on réessaie sur le même port.
    local essais=5
    until lancer_serveur "$racine" "$port"; do
        local perdu
        if perdu=$(serveur_de_racine "$racine"); then
            kill -KILL "$perdu" 2>/dev/null || true
        fi
        essais=$((essais - 1))
        if ((essais == 0)); then
            erreur "le serveur Firebird ne répond pas de nouveau sur $HOTE:$port."
            montrer_journaux "$racine"
            exit 1
        fi
        sleep 1
    done
    info "serveur Firebird relancé sur $HOTE:$port."
}

# 0 quand le serveur de la racine tourne et que son port répond ; sinon 1, et sur
# la sortie standard ce que sa fin a laissé (« statut instant », statut 128 + n
# pour le signal n, instant en secondes depuis 1970), rien s'il n'en a rien laissé.
etat() {
    ((EUID == 0)) || { erreur "à lancer en root."; exit 1; }
    local racine pid="" debut="" port
    racine=$(racine_acceptee "${1:-}") || exit $?
    if [[ -f $racine/processus ]]; then
        read -r pid debut <"$racine/processus" || true
    fi
    port=$(sed -n 's/^RemoteServicePort = \([0-9][0-9]*\)$/\1/p' "$racine/firebird.conf" 2>/dev/null)
    if processus_est "$pid" "$debut" "$SERVEUR" && [[ -n $port ]] && port_repond "$port"; then
        return 0
    fi
    if [[ -f $racine/fin ]]; then
        cat -- "$racine/fin"
    fi
    return 1
}

# bilan [racine] [journal daté] [dossier] : 0 quand le serveur de la racine tourne et
# répond. Sinon 1, après avoir dit sur la sortie d'erreur, d'une voix qu'on ne manque
# pas, sa mort (instant, statut ou signal) ; le premier cas « serveur » (nom qui
# contient « Serveur ») que le journal daté de ctest (lignes « instant ligne ») dit
# en échec après elle ; la pile du fil qui l'a fait tomber, quand il a laissé un core ;
# et la fin de ses journaux. Journaux et core sont copiés dans le dossier donné.
bilan() {
    ((EUID == 0)) || { erreur "à lancer en root."; exit 1; }
    local racine horodatage=${2:-} garde=${3:-} fin statut="" instant="" cause premier f
    racine=$(racine_acceptee "${1:-}") || exit $?
    if fin=$(etat "$racine"); then
        return 0
    fi
    if [[ -n $garde ]]; then
        mkdir -p -- "$garde"
        for f in serveur.log firebird.log fin; do
            [[ -f $racine/$f ]] && cp -- "$racine/$f" "$garde/$f"
        done
    fi
    read -r statut instant <<<"$fin" || true
    if [[ -z $statut || -z $instant ]]; then
        erreur "LE SERVEUR FIREBIRD ($racine) NE RÉPOND PLUS."
    else
        cause="statut $statut"
        if ((statut > 128)); then
            cause="tué par le signal $((statut - 128)) ($(kill -l "$((statut - 128))" 2>/dev/null || echo '?'))"
        fi
        erreur "LE SERVEUR FIREBIRD ($racine) EST MORT à $(date -d "@${instant%%[.,]*}" +%H:%M:%S), $cause."
        if [[ -f $horodatage ]]; then
            # EPOCHREALTIME suit la virgule décimale de la locale : ramenée au point.
            premier=$(LC_ALL=C awk -v t="${instant/,/.}" '
                { x = $1; sub(",", ".", x) }
                x + 0 >= t + 0 && /Test +#[0-9]+: / && /\*\*\*|Failed|Exception|Timeout/ {
                    nom = ""
                    for (i = 1; i <= NF; ++i) if ($i ~ /^#[0-9]+:$/) { nom = $(i + 1); break }
                    if (nom ~ /Serveur/) { print nom; exit }
                }' "$horodatage")
            if [[ -n $premier ]]; then
                erreur "premier cas « serveur » en échec après sa mort : $premier ; les échecs « serveur » qui suivent viennent d'elle."
            else
                erreur "aucun cas « serveur » n'a échoué après sa mort."
            fi
        fi
    fi
    # Son image mémoire, s'il en a laissé une (dans /tmp, à son compte, après son départ).
    if [[ -n $garde && -f /tmp/core && $(stat -c %U /tmp/core) == "$COMPTE" && /tmp/core -nt $racine/processus ]]; then
        mv -f -- /tmp/core "$garde/core"
        if command -v gdb >/dev/null; then
            erreur "pile du fil qui l'a fait tomber ($garde/core) :"
            gdb -batch -nx -ex 'bt 30' "$SERVEUR" "$garde/core" 2>/dev/null | grep '^#' | uniq | sed 's/^/    /' >&2 || true
        else
            erreur "son image mémoire est gardée dans $garde/core."
        fi
    fi
    for f in serveur.log firebird.log; do
        if [[ -s $racine/$f ]]; then
            erreur "fin de son journal $f${garde:+ (gardé dans $garde)} :"
            tail -n 30 -- "$racine/$f" | sed 's/^/    /' >&2
        elif [[ -e $racine/$f ]]; then
            # Un serveur tué d'un coup n'écrit rien : son silence se dit aussi.
            erreur "son journal $f est vide."
        fi
    done
    return 1
}

arreter() {
    if ((EUID != 0)); then
        erreur "à lancer en root."
        exit 1
    fi
    local racine=${1:-${ZOV_FB_RACINE:-}}
    if [[ -z $racine ]]; then
        erreur "quel serveur ? ZOV_FB_RACINE n'est pas posée (usage : $0 arreter [racine])."
        exit 2
    fi
    # Seules les racines que demarrer crée sont acceptées.
    if [[ ! $racine =~ ^/tmp/zov-fb-[A-Za-z0-9]{8}$ ]]; then
        erreur "$racine n'est pas une racine de ce script : je n'y touche pas."
        exit 1
    fi
    if [[ ! -e $racine ]]; then
        info "aucun serveur dans $racine."
        return 0
    fi
    if [[ -L $racine || ! -d $racine || ! -O $racine ]]; then
        erreur "$racine existe mais n'est pas un dossier à moi : je n'y touche pas."
        exit 1
    fi
    if ! arreter_racine "$racine"; then
        erreur "arrêt incomplet."
        exit 1
    fi
    info "serveur Firebird arrêté."
}

case "${1:-}" in
demarrer) demarrer ;;
arreter) arreter "${2:-}" ;;
couper) couper "${2:-}" ;;
relancer) relancer "${2:-}" ;;
etat) etat "${2:-}" ;;
bilan) bilan "${2:-}" "${3:-}" "${4:-}" ;;
*)
    erreur "usage : $0 demarrer | arreter [racine] | couper [racine] | relancer [racine] | etat [racine] | bilan [racine] [journal] [dossier]"
    exit 2
    ;;
esac
