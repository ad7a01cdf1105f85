#!/usr/bin/env bash
# Serveur Firebird 3 privé pour les tests « serveur », sur 127.0.0.1:3050.
#
#   eval "$(tools/serveur-firebird.sh demarrer)"   # exporte les variables ZOV_FB_*
#   tools/serveur-firebird.sh arreter
#
# Le mot de passe SYSDBA est tiré à chaque démarrage et ne sort que sur la sortie
# standard, sous forme de lignes « export » à évaluer : il n'est écrit dans aucun
# fichier du projet ni dans aucun journal.
set -euo pipefail

readonly HOTE=127.0.0.1
readonly PORT=3050
readonly UTILISATEUR_FB=SYSDBA
readonly COMPTE=firebird
readonly FBGUARD=/usr/sbin/fbguard
readonly SERVEUR=/usr/sbin/firebird
readonly SECURITE=/var/lib/firebird/3.0/system/security3.fdb
readonly VERROUS=/tmp/firebird
readonly JOURNAL_FB=/var/log/firebird/firebird3.0.log
readonly EXECUTION_FB=/run/firebird3.0   # verrou « une seule instance » du gardien

# Tout l'état de ce script : ce qu'il a lancé et les bases des tests.
ETAT=/tmp/zov-fb-$(id -u)
readonly ETAT
readonly EXECUTION=$ETAT/execution   # écrit par le gardien (compte firebird)
readonly PIDFILE=$EXECUTION/fbguard.pid
readonly PROCESSUS=$ETAT/processus   # « pid début » du gardien puis du serveur
readonly BASES=$ETAT/bases           # ZOV_FB_DOSSIER
readonly JOURNAL=$ETAT/fbguard.log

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

parent_processus() {
    local stat
    { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
    stat=${stat##*) }
    local -a champs
    read -r -a champs <<<"$stat"
    printf '%s\n' "${champs[1]}"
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

# Le gardien lancé par ce script : celui dont la ligne de commande porte notre
# fichier pid (utile quand le serveur n'a pas encore écrit ce fichier).
gardien_par_commande() {
    local fichier pid
    local -a cmd
    for fichier in /proc/[0-9]*/cmdline; do
        { mapfile -d "" -t cmd <"$fichier"; } 2>/dev/null || continue
        ((${#cmd[@]} == 5)) || continue
        [[ ${cmd[0]} == "$FBGUARD" && ${cmd[1]} == -daemon && ${cmd[2]} == -forever &&
            ${cmd[3]} == -pidfile && ${cmd[4]} == "$PIDFILE" ]] || continue
        pid=${fichier#/proc/}
        pid=${pid%/cmdline}
        if processus_est "$pid" "" "$FBGUARD"; then
            printf '%s\n' "$pid"
            return 0
        fi
    done
    return 1
}

# Le gardien écrit le pid du serveur sans fin de ligne.
lire_pid() {
    local contenu=""
    { contenu=$(<"$PIDFILE"); } 2>/dev/null || true
    contenu=${contenu//[[:space:]]/}
    printf '%s\n' "$contenu"
}

port_repond() {
    timeout 2 bash -c "exec 3<>/dev/tcp/$HOTE/$PORT" 2>/dev/null
}

# Attend jusqu'à N dixièmes de seconde que PID (DEBUT) ait disparu.
attendre_fin() {
    local pid=$1 debut=$2 programme=$3 dixiemes=$4
    while ((dixiemes > 0)); do
        processus_est "$pid" "$debut" "$programme" || return 0
        sleep 0.1
        dixiemes=$((dixiemes - 1))
    done
    ! processus_est "$pid" "$debut" "$programme"
}

# Arrête un processus identifié : TERM, puis KILL s'il traîne.
terminer() {
    local pid=$1 debut=$2 programme=$3 nom=$4 delai=$5
    processus_est "$pid" "$debut" "$programme" || return 0
    kill -TERM "$pid" 2>/dev/null || true
    if ! attendre_fin "$pid" "$debut" "$programme" "$delai"; then
        erreur "le $nom (pid $pid) ne s'arrête pas : arrêt forcé."
        kill -KILL "$pid" 2>/dev/null || true
        attendre_fin "$pid" "$debut" "$programme" 50 || {
            erreur "le $nom (pid $pid) est toujours là."
            return 1
        }
    fi
}

# Arrête ce que ce script a lancé (gardien d'abord, sinon il relance le serveur)
# et efface son état. Ne touche à aucun autre processus Firebird.
arreter_lances() {
    local gardien="" debut_gardien="" serveur="" debut_serveur="" pid debut statut=0

    if [[ -f $PROCESSUS ]]; then
        { read -r gardien debut_gardien && read -r serveur debut_serveur; } <"$PROCESSUS" || true
        processus_est "$gardien" "$debut_gardien" "$FBGUARD" || { gardien=""; debut_gardien=""; }
    fi
    if [[ -z $gardien ]] && gardien=$(gardien_par_commande); then
        debut_gardien=$(debut_processus "$gardien") || gardien=""
    fi

    # Le serveur du moment (le gardien a pu le relancer) : celui du fichier pid,
    # tant que c'est bien un enfant de notre gardien ou celui noté au démarrage.
    if [[ -f $PIDFILE ]]; then
        pid=$(lire_pid)
        if processus_est "$pid" "" "$SERVEUR"; then
            debut=$(debut_processus "$pid") || debut=""
            if [[ -n $gardien && $(parent_processus "$pid") == "$gardien" ]] ||
                [[ $pid == "$serveur" && $debut == "$debut_serveur" ]]; then
                serveur=$pid
                debut_serveur=$debut
            fi
        fi
    fi
    processus_est "$serveur" "$debut_serveur" "$SERVEUR" || { serveur=""; debut_serveur=""; }

    if [[ -n $gardien ]]; then
        terminer "$gardien" "$debut_gardien" "$FBGUARD" gardien 100 || statut=1
    fi
    if [[ -n $serveur ]]; then
        terminer "$serveur" "$debut_serveur" "$SERVEUR" serveur 50 || statut=1
    fi
    if ((statut == 0)); then
        rm -rf -- "$ETAT"
    fi
    return "$statut"
}

montrer_journaux() {
    if [[ -s $JOURNAL ]]; then
        sed 's/^/  /' "$JOURNAL" >&2
    fi
    if [[ -r $JOURNAL_FB ]]; then
        printf '  dernières lignes de %s :\n' "$JOURNAL_FB" >&2
        tail -n 15 "$JOURNAL_FB" | sed 's/^/  /' >&2
    fi
}

verifier_prerequis() {
    if ((EUID != 0)); then
        erreur "à lancer en root (il faut agir pour le compte « $COMPTE »)."
        exit 1
    fi
    local programme
    for programme in "$FBGUARD" "$SERVEUR" isql-fb fbsvcmgr openssl runuser timeout; do
        if ! command -v "$programme" >/dev/null; then
            erreur "« $programme » est introuvable : lancez d'abord tools/preparer.sh."
            exit 1
        fi
    done
    if ! id "$COMPTE" >/dev/null 2>&1 || [[ ! -f $SECURITE ]]; then
        erreur "Firebird 3 n'est pas installé correctement (compte « $COMPTE » ou $SECURITE absent) : lancez tools/preparer.sh."
        exit 1
    fi
}

# Dossier d'état laissé par un démarrage précédent : refusé s'il tourne encore,
# effacé s'il ne reste que ses fichiers.
reprendre_etat() {
    [[ -e $ETAT || -L $ETAT ]] || return 0
    if [[ -L $ETAT || ! -d $ETAT || ! -O $ETAT ]]; then
        erreur "$ETAT existe mais n'est pas un dossier à moi : je ne m'en sers pas."
        exit 1
    fi
    local gardien="" debut=""
    if [[ -f $PROCESSUS ]]; then
        read -r gardien debut <"$PROCESSUS" || true
    fi
    if processus_est "$gardien" "$debut" "$FBGUARD" || gardien_par_commande >/dev/null; then
        erreur "un serveur lancé par ce script tourne déjà ; arrêtez-le d'abord : tools/serveur-firebird.sh arreter"
        exit 1
    fi
    arreter_lances || {
        erreur "impossible de nettoyer l'état laissé dans $ETAT."
        exit 1
    }
}

# Le mot de passe passe par un fichier d'un dossier privé, lu sur l'entrée standard
# de isql-fb (rien sur une ligne de commande), effacé aussitôt.
poser_mot_de_passe() {
    local mot_de_passe=$1 prive sortie statut=0
    prive=$(mktemp -d)
    # shellcheck disable=SC2064 # le dossier est connu maintenant
    trap "rm -rf -- '$prive'" EXIT
    chmod 0700 "$prive"
    (
        umask 077
        printf "ALTER USER %s PASSWORD '%s';\nCOMMIT;\n" "$UTILISATEUR_FB" "$mot_de_passe" >"$prive/mot-de-passe.sql"
    )
    # Moteur embarqué, pour le compte firebird : les fichiers de verrou qu'il crée
    # restent utilisables par le serveur.
    sortie=$(env -u ISC_USER -u ISC_PASSWORD runuser -u "$COMPTE" -- \
        isql-fb -q -b -user "$UTILISATEUR_FB" "$SECURITE" <"$prive/mot-de-passe.sql" 2>&1) || statut=$?
    rm -rf -- "$prive"
    trap - EXIT
    if ((statut != 0)); then
        erreur "le mot de passe SYSDBA n'a pas pu être posé dans $SECURITE :"
        printf '%s\n' "${sortie//"$mot_de_passe"/********}" >&2
        return 1
    fi
}

demarrer() {
    verifier_prerequis
    reprendre_etat
    if port_repond; then
        erreur "le port $PORT de $HOTE est déjà pris par un serveur que ce script n'a pas lancé (le service firebird3.0 du système, peut-être) ; arrêtez-le ou libérez le port."
        exit 1
    fi

    mkdir -m 0755 -- "$ETAT"
    install -d -o "$COMPTE" -g "$COMPTE" -m 0750 -- "$EXECUTION"
    # Le serveur tourne pour le compte firebird : les bases et leur dossier doivent
    # lui être accessibles en écriture (setgid : les fichiers créés restent du groupe).
    install -d -o "$COMPTE" -g "$COMPTE" -m 2770 -- "$BASES"
    # Ce que systemd ou le script d'init de Debian préparent d'habitude. Un gardien
    # lancé un jour en root laisse son verrou et le journal à root : le nôtre ne
    # pourrait plus les ouvrir (« Could not open .../fb_guard for write »).
    local dossier
    for dossier in "$VERROUS" "$EXECUTION_FB"; do
        if [[ ! -d $dossier ]]; then
            install -d -o "$COMPTE" -g "$COMPTE" -m 0770 -- "$dossier"
        fi
    done
    local fichier
    for fichier in "$EXECUTION_FB/fb_guard" "$JOURNAL_FB"; do
        if [[ -f $fichier && ! -L $fichier ]] && [[ $(stat -c %U "$fichier") != "$COMPTE" ]]; then
            chown "$COMPTE:$COMPTE" -- "$fichier"
            chmod 0660 -- "$fichier"
        fi
    done

    local mot_de_passe
    mot_de_passe=$(openssl rand -hex 12)
    if ! poser_mot_de_passe "$mot_de_passe"; then
        rm -rf -- "$ETAT"
        exit 1
    fi

    trap 'arreter_lances || true' EXIT
    # Sorties détachées de la nôtre : l'appelant lit notre sortie jusqu'au bout
    # et attendrait sinon la fin du gardien.
    if ! runuser -u "$COMPTE" -- "$FBGUARD" -daemon -forever -pidfile "$PIDFILE" \
        </dev/null >/dev/null 2>>"$JOURNAL"; then
        erreur "le gardien $FBGUARD n'a pas démarré."
        montrer_journaux
        exit 1
    fi

    local dixiemes=200 gardien="" serveur="" pret=0
    while ((dixiemes > 0)); do
        if [[ -z $gardien ]]; then
            gardien=$(gardien_par_commande) || gardien=""
        fi
        if [[ -n $gardien && -s $PIDFILE ]]; then
            serveur=$(lire_pid)
            if processus_est "$serveur" "" "$SERVEUR" &&
                [[ $(parent_processus "$serveur") == "$gardien" ]] && port_repond; then
                pret=1
                break
            fi
        fi
        sleep 0.1
        dixiemes=$((dixiemes - 1))
    done
    if ((!pret)); then
        erreur "le serveur Firebird ne répond pas sur $HOTE:$PORT après 20 s."
        montrer_journaux
        exit 1
    fi
    printf '%s %s\n%s %s\n' "$gardien" "$(debut_processus "$gardien")" \
        "$serveur" "$(debut_processus "$serveur")" >"$PROCESSUS"

    # Le port répond : reste à savoir si le compte et le mot de passe sont acceptés.
    local essais=20
    until ISC_USER=$UTILISATEUR_FB ISC_PASSWORD=$mot_de_passe \
        fbsvcmgr "$HOTE/$PORT:service_mgr" info_server_version >/dev/null 2>&1; do
        essais=$((essais - 1))
        if ((essais == 0)); then
            erreur "le serveur répond mais refuse la connexion de $UTILISATEUR_FB."
            exit 1
        fi
        sleep 0.25
    done
    trap - EXIT

    info "serveur Firebird démarré sur $HOTE:$PORT (gardien $gardien, serveur $serveur), bases des tests dans $BASES."
    printf 'export ZOV_FB_SERVEUR=%q\n' "$HOTE"
    printf 'export ZOV_FB_PORT=%q\n' "$PORT"
    printf 'export ZOV_FB_UTILISATEUR=%q\n' "$UTILISATEUR_FB"
    printf 'export ZOV_FB_MOT_DE_PASSE=%q\n' "$mot_de_passe"
    printf 'export ZOV_FB_DOSSIER=%q\n' "$BASES"
}

arreter() {
    if ((EUID != 0)); then
        erreur "à lancer en root."
        exit 1
    fi
    if [[ ! -e $ETAT ]]; then
        info "aucun serveur lancé par ce script."
        return 0
    fi
    if [[ -L $ETAT || ! -d $ETAT || ! -O $ETAT ]]; then
        erreur "$ETAT existe mais n'est pas un dossier à moi : je n'y touche pas."
        exit 1
    fi
    if ! arreter_lances; then
        erreur "arrêt incomplet ; état conservé dans $ETAT."
        exit 1
    fi
    if port_repond; then
        info "arrêté ; le port $PORT répond encore, mais pas pour un serveur de ce script."
    else
        info "serveur Firebird arrêté."
    fi
}

case "${1:-}" in
demarrer) demarrer ;;
arreter) arreter ;;
*)
    erreur "usage : $0 demarrer|arreter"
    exit 2
    ;;
esac
