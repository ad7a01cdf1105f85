#!/usr/bin/env bash
# Le paquet Debian, fait de la construction telle qu'elle est (rien n'est
# reconstruit), déballé dans une racine temporaire sans rien installer sur la
# machine, ses programmes lancés de là, loin des sources : version, dossier
# d'exemple dans une racine des données temporaire, mise à niveau de ce
# dossier, vérification de la connexion, deux membres du groupe sur un même
# dossier sous le masque 022 ; chaque famille de polices que le programme et
# ses modèles livrés demandent vient d'un paquet dont il dépend ou qu'il
# recommande ; puis lintian (aucune erreur ; aucune étiquette de durcissement
# quand la construction est celle du paquet, faite par tools/paquet.sh avec les
# options de Debian), l'entrée du menu (desktop-file-validate) et la fiche
# AppStream (appstreamcli validate).
#   essai_paquet.sh <sources> <construction>
set -euo pipefail

sources=$1
construction=$2

echec() {
    printf 'ÉCHEC : %s\n' "$1" >&2
    exit 1
}

# Un outil de contrôle manquant : échec sous CI=true, cas ignoré ailleurs.
for outil in dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli fc-list xmllint; do
    if ! command -v "$outil" >/dev/null 2>&1; then
        [[ ${CI:-} == true ]] && echec "l'outil $outil manque (tools/preparer.sh l'installe)."
        printf 'ignoré : l'\''outil %s manque (tools/preparer.sh l'\''installe).\n' "$outil"
        exit 77
    fi
done

essai=$(mktemp -d "${TMPDIR:-/tmp}/zov-essai-paquet.XXXXXX")
trap 'rm -rf -- "$essai"' EXIT

paquet=$(TMPDIR=$essai ZOV_BUILD=$construction "$sources/tools/paquet.sh" --sans-construire "$essai/sortie" | tail -n 1)
[[ -f $paquet ]] || echec "tools/paquet.sh n'a pas écrit de paquet."
printf 'Paquet : %s (%s octets)\n' "$(basename -- "$paquet")" "$(stat -c %s -- "$paquet")"
dpkg-deb --field "$paquet" Depends
# Sans agent d'authentification, l'écran des mises à jour ne peut demander le mot de passe de personne :
# lxpolkit d'abord, que le programme ouvre sous un gestionnaire de fenêtres seul, sinon un autre agent.
dpkg-deb --field "$paquet" Recommends | grep -qF 'lxpolkit | polkit-1-auth-agent' ||
    echec "le paquet ne recommande pas « lxpolkit | polkit-1-auth-agent », l'agent qui demande le mot de passe d'un administrateur."

racine=$essai/racine
dpkg-deb -x "$paquet" "$racine"
for programme in ZovRivura ZovRivuraMigration zov-mettre-a-niveau zov-creer-dossier zov-moteur-isole; do
    [[ -x $racine/usr/bin/$programme ]] || echec "le paquet n'a pas /usr/bin/$programme."
done
[[ -f $racine/usr/share/zovrivura/db/mise-a-niveau.txt ]] || echec "le paquet n'a pas les scripts de db/."
# L'installateur des mises à jour, et l'action de polkit qui le nomme là où le paquet le pose.
[[ -x $racine/usr/libexec/zovrivura/zov-installer-paquet ]] || echec "le paquet n'a pas /usr/libexec/zovrivura/zov-installer-paquet."
action=$racine/usr/share/polkit-1/actions/fr.zovrivura.installer-paquet.policy
grep -qF '<annotate key="org.freedesktop.policykit.exec.path">/usr/libexec/zovrivura/zov-installer-paquet</annotate>' "$action" ||
    echec "l'action de polkit du paquet ne nomme pas /usr/libexec/zovrivura/zov-installer-paquet."
xmllint --noout "$action" || echec "l'action de polkit du paquet n'est pas du XML bien formé."
# Le complément du service Firebird : une bibliothèque d'ICU que le système connaît.
complement=$racine/lib/systemd/system/firebird3.0.service.d/zovrivura.conf
icu=$(sed -n 's/^Environment=LD_PRELOAD=\(libicui18n\.so\.[0-9]*\)$/\1/p' "$complement" 2>/dev/null)
[[ -n $icu ]] || echec "le paquet n'a pas de complément du service firebird3.0 qui charge libicui18n d'avance."
grep -q "^[[:space:]]*$icu " <<<"$(ldconfig -p)" || echec "le complément du service firebird3.0 nomme $icu, que ce système n'a pas."
# Ce que le serveur écrit (une sauvegarde) naît au groupe du dossier, 0660 : un
# poste du groupe ne peut pas changer le mode d'un fichier du compte firebird.
grep -qx 'UMask=0007' "$complement" || echec "le complément du service firebird3.0 ne pose pas UMask=0007."

# Les familles de polices demandées : celles qui dessinent chaque face nommée par
# le programme (la table de platform/rtl/Polices.cpp), et la face de chaque
# modèle livré, prise par cette table quand elle y est.
declare -A substituts=() familles=()
while IFS='|' read -r face famille; do
    substituts[${face,,}]=$famille
    familles[$famille]="la table des polices"
done < <(sed -n 's/^ *{"\([^"]*\)", "\([^"]*\)", \(true\|false\)},$/\1|\2/p' "$sources/platform/rtl/Polices.cpp")
((${#familles[@]} > 0)) || echec "aucune famille lue dans platform/rtl/Polices.cpp."
while IFS= read -r face; do
    famille=${substituts[${face,,}]:-$face}
    [[ -n ${familles[$famille]:-} ]] || familles[$famille]="les modèles livrés"
done < <(find "$racine/usr/share/zovrivura/editions" -name '*.modele' -exec grep -ohP '^\s*police\s+("\K[^"]+|\K[^\s"]+)' {} + | sort -u)
# Les paquets que le paquet demande, sans leurs versions ni alternatives.
declare -A demandes=()
for champ in Depends Recommends; do
    while read -r nom; do
        [[ -n $nom ]] && demandes[$nom]=1
    done < <(dpkg-deb --field "$paquet" "$champ" | tr ',|' '\n\n' | sed 's/(.*)//; s/:any//; s/^ *//; s/ *$//')
done
for famille in "${!familles[@]}"; do
    mapfile -t fichiers < <(fc-list ":family=$famille" file | sed 's/: *$//' | sort -u)
    ((${#fichiers[@]} > 0)) ||
        echec "la police « $famille » (${familles[$famille]}) n'est pas installée ici : tools/preparer.sh installe les polices."
    fournisseurs=$(for f in "${fichiers[@]}"; do dpkg-query -S "$(realpath -- "$f")" 2>/dev/null | cut -d: -f1; done |
        tr ', ' '\n\n' | sed '/^$/d' | sort -u | paste -sd ' ')
    trouve=0
    for p in $fournisseurs; do
        [[ -n ${demandes[$p]:-} ]] && trouve=1
    done
    ((trouve)) || echec "la police « $famille » (${familles[$famille]}) vient de ${fournisseurs:-aucun paquet connu}, dont le paquet ne dépend pas et qu'il ne recommande pas."
    printf 'Police %s : %s\n' "$famille" "$fournisseurs"
done
# Aucun programme ne nomme un chemin des sources ou de la construction : il ne lit que ses propres fichiers.
for chemin in "$(realpath -- "$sources")" "$(realpath -- "$construction")"; do
    for fichier in "$racine"/usr/bin/* "$racine"/usr/libexec/zovrivura/* "$racine"/usr/lib/*/firebird/3.0/plugins/udr/*; do
        if grep -qF -- "$chemin" "$fichier"; then
            echec "$(basename -- "$fichier") nomme le chemin $chemin."
        fi
    done
done

# Les programmes déballés, lancés d'un dossier vide, avec leurs seuls réglages :
# configuration commune et réglages de l'utilisateur sous la racine de l'essai,
# la configuration telle que postinst l'écrit (ici la racine des données de l'essai).
donnees=$essai/donnees
commun=$essai/public/Zov/ZovRivura
mkdir -p -- "$donnees" "$commun" "$essai/maison" "$essai/vide"
printf '\xEF\xBB\xBF[Base]\nServeur=\nUtilisateur=\nChemin=%s\n[Donnees]\nLocal=%s/\n' \
    "$donnees/DEMO/DEMO.FDB" "$donnees" >"$commun/ZovRivura.ini"
lancer() {
    (cd "$essai/vide" && env -i PATH="$racine/usr/bin:/usr/bin:/bin" HOME="$essai/maison" PUBLIC="$essai/public" \
        XDG_CONFIG_HOME="$essai/maison/.config" TMPDIR="$essai" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@")
}

version=$(lancer ZovRivura --version) || echec "ZovRivura --version a échoué."
# Un aperçu (X.Y.Z~pre…) porte le programme de la version qu'il précède.
version_paquet=$(dpkg-deb --field "$paquet" Version)
attendue="ZovRivura ${version_paquet%%~*}"
[[ $version == "$attendue" ]] || echec "ZovRivura --version dit « $version », attendu « $attendue »."

# Le dossier naît de la base modèle installée avec le programme (la racine n'a pas la sienne).
exemple=$(lancer ZovRivura exemple silencieux DEMO 2>&1) || echec "le dossier d'exemple n'a pas été créé : $exemple"
[[ $exemple == *"Le dossier d'exemple DEMO est prêt."* ]] || echec "sortie inattendue de l'exemple : $exemple"
[[ -f $donnees/DEMO/DEMO.FDB ]] || echec "la base $donnees/DEMO/DEMO.FDB manque."

niveau=$(lancer zov-mettre-a-niveau --maintenant=2026-03-15T14:30:12 DEMO 2>&1) || echec "la mise à niveau a échoué : $niveau"
[[ $niveau == *"DEMO : mis à niveau (0 étape manquante au départ)."* ]] ||
    echec "sortie inattendue de la mise à niveau : $niveau"
[[ -f $donnees/_Sauvegardes/DEMO_20260315_143012.fbk ]] || echec "la sauvegarde d'avant la mise à niveau manque."

connexion=$(lancer ZovRivura verifier-connexion 2>&1) || echec "verifier-connexion a échoué : $connexion"

# Deux membres du groupe, chacun sous le masque de Debian (022), sur une racine
# des données et un dossier commun faits comme postinst les fait, et un seul
# dossier temporaire pour les deux, comme sur un poste : ce que l'un crée,
# l'autre l'ouvre et l'écrit, y compris pendant que le programme de l'un tient
# le dossier ouvert (les deux moteurs embarqués se rencontrent dans le même
# dossier des verrous : deux dossiers laisseraient chacun écrire la base sans
# l'autre), et tout ce que les programmes y posent reste au groupe (fichiers
# lus et écrits par lui, dossiers avec setgid). Deux comptes se jouent par
# setpriv, ce qui demande root.
deux_membres() {
    if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null 2>&1; then
        [[ ${CI:-} == true ]] && echec "deux membres du groupe : il faut root et setpriv."
        printf 'ignoré : deux membres du groupe (il faut root et setpriv).\n'
        return 0
    fi
    # Chacun a son propre groupe, comme Debian fait ses utilisateurs, et celui du garage en plus.
    local groupe=47990 marie=47991 paul=47992
    local partage=$essai/partage
    local donnees_groupe=$partage/donnees commun_groupe=$partage/public/Zov/ZovRivura
    # Les comptes traversent l'essai jusqu'aux programmes déballés.
    chmod 0711 "$essai"
    install -d -m 0755 "$partage" "$partage/public" "$partage/public/Zov"
    install -d -g "$groupe" -m 2775 "$donnees_groupe" "$commun_groupe"
    printf '\xEF\xBB\xBF[Base]\nServeur=\nUtilisateur=\nChemin=\n[Donnees]\nLocal=%s/\n' "$donnees_groupe" \
        >"$commun_groupe/ZovRivura.ini"
    chgrp "$groupe" "$commun_groupe/ZovRivura.ini"
    chmod 0660 "$commun_groupe/ZovRivura.ini"
    # Le dossier temporaire du poste, le même pour tous, comme /tmp.
    local temporaire=$partage/tmp
    install -d -m 1777 "$temporaire"
    local verrous=$temporaire/ZovRivura-verrous
    local qui
    for qui in marie paul; do
        install -d -o "${!qui}" -g "$groupe" -m 0700 "$partage/$qui"
    done
    comme() {
        local qui=$1
        shift
        (cd "$essai/vide" && env -i PATH="$racine/usr/bin:/usr/bin:/bin" HOME="$partage/$qui" PUBLIC="$partage/public" \
            XDG_CONFIG_HOME="$partage/$qui/.config" TMPDIR="$temporaire" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
            setpriv --reuid="${!qui}" --regid="${!qui}" --groups="$groupe" /bin/sh -c 'umask 022 && exec "$@"' sh "$@")
    }
    # La table des verrous d'une base que tient un processus : le chemin et
    # « périphérique:inœud » de chaque fb_lock_* d'un dossier des verrous qu'il a en mémoire.
    tables_de() {
        awk '$6 ~ /\/ZovRivura-verrous\/fb_lock_/ { print $6 " " $4 ":" $5 }' "/proc/$1/maps" 2>/dev/null | sort -u
    }
    # Les programmes que l'essai laisse tourner : les shells lancés, puis les
    # processus des deux comptes de l'essai.
    lances=()
    comptes=("$marie" "$paul")
    arreter_programmes() {
        local compte
        for compte in "${comptes[@]}"; do
            pgrep -u "$compte" -x ZovRivura | xargs -r kill 2>/dev/null || true
        done
        ((${#lances[@]} == 0)) || wait "${lances[@]}" 2>/dev/null || true
        lances=()
    }
    trap 'arreter_programmes; rm -rf -- "$essai"' EXIT
    # Le programme d'un membre, qui ouvre le dossier de la configuration et le
    # garde pendant sa fenêtre de connexion ; « tenu » est son pid, quand sa
    # base est ouverte.
    tenir() {
        local qui=$1 i
        comme "$qui" ZovRivura >"$partage/$qui.log" 2>&1 &
        lances+=("$!")
        for ((i = 0; i < 600; ++i)); do
            tenu=$(pgrep -u "${!qui}" -x ZovRivura | awk 'NR == 1')
            [[ -n $tenu && -n $(tables_de "$tenu") ]] && return 0
            sleep 0.1
        done
        echec "le programme de $qui n'a pas ouvert le dossier :"$'\n'"$(cat "$partage/$qui.log")"$'\n'"$(ls -la "$verrous" 2>&1)"
    }
    local sortie
    sortie=$(comme marie zov-creer-dossier GARAGE "Garage du Centre" 2>&1) ||
        echec "marie n'a pas créé son dossier : $sortie"
    sortie=$(comme paul zov-creer-dossier --nommer GARAGE "Garage du Centre-Ville" 2>&1) ||
        echec "paul n'a pas écrit le dossier de marie : $sortie"
    sortie=$(comme paul zov-mettre-a-niveau --maintenant=2026-03-16T09:00:00 GARAGE 2>&1) ||
        echec "paul n'a pas mis à niveau le dossier de marie : $sortie"
    sortie=$(comme marie zov-mettre-a-niveau --maintenant=2026-03-16T09:05:00 GARAGE 2>&1) ||
        echec "marie n'a pas sauvegardé son dossier dans le dossier de paul : $sortie"
    [[ -f $donnees_groupe/_Sauvegardes/GARAGE_20260316_090500.fbk ]] || echec "la sauvegarde de marie manque."
    grep -q 'Garage du Centre-Ville' "$donnees_groupe/GARAGE/dossier.ini" || echec "le marqueur n'a pas le nom que paul a donné."

    # Le programme de marie tient le dossier ouvert ; paul l'ouvre, le met à
    # niveau (sa sauvegarde, puis l'écriture de la base) et tient à son tour :
    # les deux processus partagent la même table des verrous de la base.
    sortie=$(comme marie sed -i "s|^Chemin=.*|Chemin=$donnees_groupe/GARAGE/GARAGE.FDB|" "$commun_groupe/ZovRivura.ini" 2>&1) ||
        echec "marie n'a pas nommé son dossier dans la configuration commune : $sortie"
    local pid_marie pid_paul tenu
    tenir marie
    pid_marie=$tenu
    sortie=$(comme paul ZovRivura verifier-connexion 2>&1) ||
        echec "paul n'ouvre pas le dossier que le programme de marie tient ouvert : $sortie"
    sortie=$(comme paul zov-mettre-a-niveau --maintenant=2026-03-16T10:00:00 GARAGE 2>&1) ||
        echec "paul n'a pas mis à niveau le dossier que le programme de marie tient ouvert : $sortie"
    [[ -f $donnees_groupe/_Sauvegardes/GARAGE_20260316_100000.fbk ]] || echec "la sauvegarde de paul manque."
    tenir paul
    pid_paul=$tenu
    local table_marie table_paul
    table_marie=$(tables_de "$pid_marie")
    table_paul=$(tables_de "$pid_paul")
    [[ -n $table_marie && $table_marie == "$table_paul" ]] ||
        echec "les programmes de marie et de paul n'ont pas la même table des verrous (marie : ${table_marie:-aucune}, paul : ${table_paul:-aucune})."
    arreter_programmes
    sortie=$(comme marie ZovRivura verifier-connexion 2>&1) || echec "marie n'ouvre plus son dossier après paul : $sortie"

    local fautifs
    fautifs=$(find "$donnees_groupe" "$commun_groupe" "$verrous" -mindepth 1 \( \( -type f ! -perm -0660 \) -o \
        \( -type d ! -perm -2070 \) -o ! -group "$groupe" \) -printf '%M %g %p\n')
    [[ -z $fautifs ]] || echec "ce que les programmes ont créé n'est pas au groupe :"$'\n'"$fautifs"
    [[ $(stat -c '%a %g' -- "$verrous") == "2770 $groupe" ]] ||
        echec "le dossier des verrous n'est pas celui du groupe : $(stat -c '%A %U:%G' -- "$verrous")"
    printf 'Deux membres du groupe : dossier créé par l'\''un, écrit et sauvegardé par l'\''autre, ouvert par les deux à la fois.\n'
}
deux_membres

# La montée de version telle qu'apt la fait sur un poste : un paquet de cette
# construction numéroté comme la version précédente des nouveautés est installé
# par dpkg, un membre y fait un dossier sous le masque 022, que l'essai laisse
# aux droits qu'une version précédente donnait (dossier 2755, base et marqueur
# 0640) et au niveau qu'elle enregistrait ; puis ce paquet-ci est installé
# par-dessus (« Unpacking zovrivura (nouvelle) over (précédente) »), garde la
# configuration commune et le dossier et rend ce dossier au groupe ; un autre
# membre l'ouvre et le met à niveau, chaque ligne reste, le niveau passe
# au-dessus de celui de la version précédente, et un programme dont les scripts
# s'arrêtent à ce niveau le refuse ; enfin la désinstallation laisse le paquet
# à purger, et la purge efface la configuration commune et garde le dossier.
# dpkg installe dans une racine temporaire (--root, sa propre base de paquets)
# et lance les scripts du paquet hors de tout chroot (--force-script-chrootless),
# dans un espace de montage à lui où /etc (une copie), /var/lib/zovrivura,
# /var/lib/Zov, /tmp et /run sont ceux de l'essai : postinst et postrm
# s'exécutent tels quels, et rien ne change sur la machine. Il faut root,
# unshare et setpriv.
montee_de_version() {
    if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null 2>&1 || ! command -v unshare >/dev/null 2>&1 ||
        ! command -v isql-fb >/dev/null 2>&1; then
        [[ ${CI:-} == true ]] && echec "montée de version : il faut root, unshare, setpriv et isql-fb."
        printf 'ignoré : montée de version (il faut root, unshare, setpriv et isql-fb).\n'
        return 0
    fi
    local nouvelle precedente niveau_precedent
    nouvelle=$(dpkg-deb --field "$paquet" Version)
    # La deuxième entrée, livrée, sous celle de tête (livrée ou en préparation).
    precedente=$(awk '/^Version / { n++ } n == 2 { print $2; exit }' "$sources/paquet/nouveautes.txt")
    niveau_precedent=$(awk '/^Version / { n++ } n == 2 && /^Niveau du schéma : / { print $NF; exit }' "$sources/paquet/nouveautes.txt")
    [[ -n $precedente && -n $niveau_precedent ]] || echec "les nouveautés n'ont pas de version précédente avec son niveau."
    # Le niveau de ce paquet : celui de ses étapes, égal au précédent quand il n'en ajoute aucune.
    local niveau_nouveau
    niveau_nouveau=$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1] + "/tools"); import nouveautes as n
print(n.niveau_des_etapes(n.etapes(sys.argv[1])))' "$sources") || echec "le niveau des étapes de db/mise-a-niveau.txt ne se lit pas."
    local ancien
    ancien=$(TMPDIR=$essai ZOV_VERSION_PAQUET=$precedente ZOV_BUILD=$construction "$sources/tools/paquet.sh" \
        --sans-construire "$essai/precedente" | tail -n 1)
    [[ -f $ancien ]] || echec "le paquet d'essai de la $precedente n'a pas été fait."
    local m=$essai/montee
    mkdir -p -- "$m/racine/var/lib/dpkg/info" "$m/racine/var/lib/dpkg/updates" "$m/racine/var/lib/dpkg/triggers" \
        "$m/programme-$precedente/db"
    touch -- "$m/racine/var/lib/dpkg/status" "$m/racine/var/lib/dpkg/available"
    cp -a /etc "$m/etc"
    # Un programme dont les scripts s'arrêtent au niveau de la version précédente.
    printf 'db/%s-precedente.sql|SELECT 1 FROM RDB$DATABASE|1|Niveau de la version précédente\n' "$niveau_precedent" \
        >"$m/programme-$precedente/db/mise-a-niveau.txt"
    chmod 0711 "$essai" "$m"
    local sortie
    sortie=$(ESSAI=$essai M=$m ANCIEN=$ancien NOUVEAU=$paquet PRECEDENTE=$precedente NOUVELLE=$nouvelle \
        NIVEAU_PRECEDENT=$niveau_precedent NIVEAU_NOUVEAU=$niveau_nouveau unshare --mount --propagation private /bin/bash -s <<'DANS' 2>&1
set -uo pipefail
faute() { printf 'ÉCHEC : %s\n' "$1"; exit 1; }
# L'essai reste à son chemin sous le /tmp neuf.
mount --bind "$ESSAI" /mnt && mount -t tmpfs -o mode=1777 tmpfs /tmp && mkdir -p "$ESSAI" && mount --bind /mnt "$ESSAI" &&
    umount /mnt && mount -t tmpfs tmpfs /run && mount --bind "$M/etc" /etc || faute "montages de l'essai"
# /var/lib : celui du poste, sauf les deux dossiers du paquet, absents comme sur un poste neuf.
mkdir -p "$M/hote" && mount --bind /var/lib "$M/hote" && mount -t tmpfs tmpfs /var/lib || faute "montages de /var/lib"
for d in "$M"/hote/*; do
    n=${d##*/}
    [[ $n == zovrivura || $n == Zov ]] && continue
    if [[ -L $d ]]; then
        cp -P "$d" "/var/lib/$n"
    elif [[ -d $d ]]; then
        mkdir -p "/var/lib/$n" && mount --bind "$d" "/var/lib/$n"
    elif [[ -f $d ]]; then
        touch "/var/lib/$n" && mount --bind "$d" "/var/lib/$n"
    fi || faute "/var/lib/$n du poste"
done
r=$M/racine
installer() {
    dpkg --root="$r" --force-script-chrootless --force-depends -i "$1" 2>&1 | grep -v 'dependency problems\|depends on\|is not installed\|^ *$'
}
comme() {
    local qui=$1 id
    shift
    case $qui in marie) id=47991 ;; paul) id=47992 ;; esac
    mkdir -p "$M/maison/$qui" && chown "$id" "$M/maison/$qui"
    (cd "$M/maison/$qui" && env -i PATH="$r/usr/bin:/usr/bin:/bin" HOME="$M/maison/$qui" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen setpriv --reuid="$id" --regid="$id" --groups="$(getent group zovrivura | cut -d: -f3)" \
        /bin/sh -c 'umask 022 && exec "$@"' sh "$@")
}
isql() {
    FIREBIRD_LOCK=$M/isql-verrous isql-fb -q -user SYSDBA /var/lib/zovrivura/GARAGE/GARAGE.FDB
}
# Les lignes du dossier : le compte de quelques tables, puis chaque préférence
# avec sa valeur (celles du niveau et de la version à part : la mise à niveau
# les écrit, et peut en ajouter d'autres).
lignes() {
    printf 'SET LIST ON;\nSELECT (SELECT COUNT(*) FROM TYPES_ARTICLE) AS TYPES, (SELECT COUNT(*) FROM TVA) AS TVA, (SELECT COUNT(*) FROM PAYS) AS PAYS, (SELECT COUNT(*) FROM MODES_REGLEMENT) AS MODES FROM RDB$DATABASE;\n' |
        isql | tr -s ' \n' ' '
}
preferences() {
    printf "SET LIST ON;\nSELECT CLE || '=' || COALESCE(VALEUR, '') AS P FROM PARAMETRES WHERE CLE NOT STARTING WITH 'SCHEMA.' ORDER BY CLE;\n" |
        isql | awk 'NF >= 2 { $1 = ""; sub(/^ /, ""); print }'
}
niveau() {
    printf "SET LIST ON;\nSELECT VALEUR FROM PARAMETRES WHERE CLE = 'SCHEMA.%s';\n" "$1" | isql | awk '{ print $2 }' | sed '/^$/d'
}
config=/var/lib/Zov/ZovRivura/ZovRivura.ini

echo "== La $PRECEDENTE"
installer "$ANCIEN" || faute "dpkg n'a pas installé la $PRECEDENTE"
[[ $(stat -c '%a %U:%G' /var/lib/zovrivura) == "2775 root:zovrivura" ]] || faute "la racine des données n'est pas celle de postinst"
comme marie zov-creer-dossier GARAGE "Garage Martin" || faute "marie n'a pas créé son dossier"
# La configuration commune est à root dans un dossier collant : un membre la
# change sur place (sed -i, qui la remplacerait par un autre fichier, est refusé).
comme marie sed -i "s|^Chemin=.*|Chemin=/var/lib/zovrivura/GARAGE/GARAGE.FDB|" "$config" 2>/dev/null &&
    faute "marie a remplacé la configuration commune de root"
comme marie sh -c 'sed "s|^Chemin=.*|Chemin=/var/lib/zovrivura/GARAGE/GARAGE.FDB|" "$1" >"$1.marie" && cat "$1.marie" >"$1" && rm "$1.marie"' \
    sh "$config" || faute "marie n'a pas nommé son dossier"
comme marie sh -c "printf '[Poste]\nEssaiPaquet=garde\n' >>$config" || faute "marie n'a pas complété la configuration"
# Écrit par l'essai, comme un outil qui se nomme (la base refuse une écriture qui ne nomme personne).
printf "SELECT RDB\$SET_CONTEXT('USER_SESSION', 'ZOV_OUTIL', 'essai-paquet') FROM RDB\$DATABASE;\nUPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.PAQUET', 'gardée') MATCHING (CLE);\nUPDATE PARAMETRES SET VALEUR = '%s' WHERE CLE = 'SCHEMA.NIVEAU';\nUPDATE PARAMETRES SET VALEUR = '%s' WHERE CLE = 'SCHEMA.VERSION';\nCOMMIT;\n" \
    "$NIVEAU_PRECEDENT" "$PRECEDENTE" | isql || faute "isql n'a pas écrit le dossier"
# Les droits qu'une version précédente donnait sous le masque 022, et la clé
# de la machine que le programme de marie y faisait à sa première protection.
chmod 2755 /var/lib/zovrivura/GARAGE && chmod 0640 /var/lib/zovrivura/GARAGE/GARAGE.FDB /var/lib/zovrivura/GARAGE/dossier.ini
rm -f /var/lib/Zov/ZovRivura/cle-machine
comme marie sh -c 'umask 027 && head -c 32 /dev/urandom >/var/lib/Zov/ZovRivura/cle-machine' || faute "marie n'a pas fait sa clé"
cle_avant=$(sha256sum </var/lib/Zov/ZovRivura/cle-machine)
avant=$(lignes)
preferences >"$M/preferences-avant"
grep -qx 'ESSAI.PAQUET=gardée' "$M/preferences-avant" || faute "la ligne de l'essai n'est pas dans le dossier"
echo "Lignes avant : $avant ; $(wc -l <"$M/preferences-avant") préférences"
ls -l /var/lib/zovrivura/GARAGE | sed 's/^/  /'
refus=$(comme paul ZovRivura verifier-connexion 2>&1) && faute "paul ouvre une base qu'il n'a pas le droit d'écrire"
echo "paul avant la montée : $refus"
[[ $refus == *"ce compte n'a pas le droit d'écrire la base /var/lib/zovrivura/GARAGE/GARAGE.FDB, demandez à l'administrateur du poste"* ]] ||
    faute "le refus de paul ne dit pas qu'il n'a pas le droit d'écrire la base"

echo "== La $NOUVELLE par-dessus"
journal=$(installer "$NOUVEAU") || faute "dpkg n'a pas installé la $NOUVELLE : $journal"
printf '%s\n' "$journal" | sed 's/^/  /'
[[ $journal == *"Unpacking zovrivura ($NOUVELLE) over ($PRECEDENTE)"* ]] || faute "dpkg n'a pas remplacé la $PRECEDENTE par la $NOUVELLE"
[[ $(dpkg-query --admindir="$r/var/lib/dpkg" -W -f '${db:Status-Abbrev}${Version}' zovrivura) == "ii $NOUVELLE" ]] ||
    faute "la $NOUVELLE n'est pas installée"
grep -qx 'Chemin=/var/lib/zovrivura/GARAGE/GARAGE.FDB' "$config" && grep -qx 'EssaiPaquet=garde' "$config" ||
    faute "la configuration commune n'est plus celle du garage"
ls -l /var/lib/zovrivura/GARAGE | sed 's/^/  /'
# La configuration commune collante, ses clés et ses modèles à root : un
# membre n'y remplace rien, et la clé de marie a gardé ses octets.
[[ $(stat -c '%a %U:%G' /var/lib/Zov/ZovRivura) == "3775 root:zovrivura" ]] ||
    faute "la configuration commune n'est pas collante : $(stat -c '%A %U:%G' /var/lib/Zov/ZovRivura)"
for cle in cle-machine cle-site; do
    [[ $(stat -c '%a %U:%G %s' /var/lib/Zov/ZovRivura/$cle) == "640 root:zovrivura 32" ]] ||
        faute "$cle n'est pas celle de root : $(stat -c '%A %U:%G %s' /var/lib/Zov/ZovRivura/$cle)"
done
[[ $(sha256sum </var/lib/Zov/ZovRivura/cle-machine) == "$cle_avant" ]] || faute "la clé de la machine a changé"
[[ $(stat -c '%a %U:%G' /var/lib/Zov/ZovRivura/Editions) == "2770 root:zovrivura" ]] ||
    faute "le dossier commun des modèles n'est pas celui de root"
comme paul sh -c 'head -c 32 /dev/zero >/var/lib/Zov/ZovRivura/cle.paul && mv -f /var/lib/Zov/ZovRivura/cle.paul /var/lib/Zov/ZovRivura/cle-site' 2>/dev/null &&
    faute "paul a remplacé la clé du site"
rm -f /var/lib/Zov/ZovRivura/cle.paul
fautifs=$(find /var/lib/zovrivura/GARAGE \( -type f ! -perm -0660 \) -o \( -type d ! -perm -2070 \) -o ! -group zovrivura)
[[ -z $fautifs ]] || faute "postinst n'a pas rendu le dossier au groupe : $fautifs"
comme paul ZovRivura verifier-connexion || faute "paul n'ouvre pas le dossier de marie"
sortie=$(comme paul zov-mettre-a-niveau --maintenant=2026-12-30T10:00:00 GARAGE 2>&1) || faute "paul n'a pas mis le dossier à niveau : $sortie"
printf '%s\n' "$sortie" | tail -n 2 | sed 's/^/  /'
apres=$(lignes)
preferences >"$M/preferences-apres"
echo "Lignes après : $apres ; $(wc -l <"$M/preferences-apres") préférences"
[[ $apres == "$avant" ]] || faute "des lignes ont changé : $avant / $apres"
perdues=$(comm -23 "$M/preferences-avant" "$M/preferences-apres")
[[ -z $perdues ]] || faute "des préférences du dossier ont changé ou disparu : $perdues"
n=$(niveau NIVEAU)
v=$(niveau VERSION)
echo "SCHEMA.NIVEAU $n, SCHEMA.VERSION $v"
# Le programme d'un aperçu (X.Y.Z~pre…) est celui de la version qu'il précède.
programme=${NOUVELLE%%~*}
((n == NIVEAU_NOUVEAU && n >= NIVEAU_PRECEDENT)) && [[ $v == "$programme" ]] ||
    faute "le dossier n'a pas le niveau ($NIVEAU_NOUVEAU) et la version de la $programme"
# Avec l'enfant qui ouvre le dossier avant lui, comme à sa place installée.
cp "$r/usr/bin/zov-mettre-a-niveau" "$r/usr/bin/zov-moteur-isole" "$M/programme-$PRECEDENTE/"
if ((n > NIVEAU_PRECEDENT)); then
    refus=$(comme paul "$M/programme-$PRECEDENTE/zov-mettre-a-niveau" GARAGE 2>&1) && faute "le programme de niveau $NIVEAU_PRECEDENT a pris le dossier"
    echo "Programme de niveau $NIVEAU_PRECEDENT : $refus"
    [[ $refus == *"GARAGE : Ce dossier a été mis à niveau par Zov Rorade ${programme%.0} (niveau $n) ; ce poste fait tourner la version "*" (niveau $NIVEAU_PRECEDENT), qui ne sait pas lire cette base. Installez la version à jour sur ce poste."* ]] ||
        faute "le programme de niveau $NIVEAU_PRECEDENT ne refuse pas le dossier avec sa phrase"
else
    # Une version sans étape nouvelle laisse le dossier à un niveau que la précédente lit encore.
    pris=$(comme paul "$M/programme-$PRECEDENTE/zov-mettre-a-niveau" GARAGE 2>&1) ||
        faute "le programme de niveau $NIVEAU_PRECEDENT refuse un dossier de son niveau : $pris"
    echo "Programme de niveau $NIVEAU_PRECEDENT, même niveau : $pris"
fi

echo "== Désinstallation, puis purge"
dpkg --root="$r" --force-script-chrootless -r zovrivura >/dev/null || faute "dpkg -r a échoué"
[[ $(dpkg-query --admindir="$r/var/lib/dpkg" -W -f '${db:Status-Abbrev}' zovrivura) == "rc " ]] || faute "après remove, zovrivura n'est pas à purger"
[[ -f $config && -f /var/lib/zovrivura/GARAGE/GARAGE.FDB ]] || faute "remove a effacé la configuration ou le dossier"
dpkg --root="$r" --force-script-chrootless --purge zovrivura 2>&1 | sed 's/^/  /'
[[ -z $(dpkg-query --admindir="$r/var/lib/dpkg" -W -f '${db:Status-Abbrev}' zovrivura 2>/dev/null) ]] || faute "la purge a laissé zovrivura"
[[ ! -e $config && ! -e /var/lib/Zov ]] || faute "la purge a laissé la configuration commune"
[[ -f /var/lib/zovrivura/GARAGE/GARAGE.FDB ]] || faute "la purge a effacé le dossier du garage"
echo "Montée de version vérifiée."
DANS
    ) || echec "montée de version de la $precedente à la $nouvelle :"$'\n'"$sortie"
    printf '%s\n' "$sortie"
}
montee_de_version

# Le paquet selon Debian : aucune erreur ; les avertissements sont affichés.
lintian --fail-on error --no-tag-display-limit "$paquet" || echec "lintian trouve une erreur dans le paquet."
# La construction du paquet (tools/paquet.sh) porte les options de durcissement de
# Debian : lintian n'y trouve rien à redire, même pointilleux. Celle des tests ne les a pas.
if grep -q '^CMAKE_CXX_FLAGS:[A-Z]*=.*-D_FORTIFY_SOURCE' "$construction/CMakeCache.txt"; then
    "$sources/tools/durcissement.sh" "$paquet" || echec "lintian --pedantic trouve le paquet mal durci."
else
    printf 'Construction des tests : le durcissement ne se vérifie que sur celle du paquet (tools/paquet.sh).\n'
fi

desktop-file-validate "$racine/usr/share/applications/fr.zovrivura.ZovRivura.desktop" ||
    echec "l'entrée du menu n'est pas valide."
appstreamcli validate --no-net "$racine/usr/share/metainfo/fr.zovrivura.ZovRivura.metainfo.xml" ||
    echec "la fiche AppStream n'est pas valide."
printf 'Paquet vérifié.\n'
