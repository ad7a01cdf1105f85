#!/usr/bin/env python3
"""tools/nouveautes.py verifier proved on planted cases, on a copy of what is
installed and of the release note, given a git history of one commit (and a
copy without it, which says what it cannot check): the copy accepted, then a
new step at or below the level of the previous release, a newest entry that
is not the project's version, one that is not above the previous entry; a
delivered entry recorded again, an installed file changed under a delivered
entry, a delivered step edited (script or guard, of the previous release or
of the head once delivered); against the history, a delivered entry edited
(committed or not), a delivered release reopened in preparation and
delivered again, a delivered guarded step removed, the highest one too; and
the sound ways out (an installed file changed while in preparation, with
nothing recorded; a step above the level, a step renumbered, a replayed step
edited, a new entry in preparation for a higher version, two releases
delivered on one day, whose changelog times stay in order). Then a delivered
guarded step renumbered and edited, with the history, without it, and under
the record of a delivered head; a delivered step removed without history; a
delivered record edited; the opening's placeholder and an entry without
points; a history whose old commits hold drafts, rewritten; shallow clones;
the delivered tree cloned whole, without tags, shallow, as an archive, in a
linked worktree and owned by another account; a tag moved, outside the
history, and a redone delivery.

    essai_nouveautes.py <racine des sources>
"""
import glob
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

sources = os.path.abspath(sys.argv[1])
outil_sources = os.path.join(sources, "tools/nouveautes.py")
spec = importlib.util.spec_from_file_location("nouveautes", outil_sources)
nouveautes = importlib.util.module_from_spec(spec)
spec.loader.exec_module(nouveautes)

echecs = []


def lancer(copie, commande, env=None):
    r = subprocess.run(["/usr/bin/python3", os.path.join(copie, "tools/nouveautes.py"), "--racine", copie]
                       + commande.split(), capture_output=True, text=True, env=env)
    return r.returncode, r.stdout + r.stderr


def attendre(nom, copie, commande, code, contient=(), absent=(), env=None):
    c, sortie = lancer(copie, commande, env)
    ok = c == code and all(t in sortie for t in contient) and not any(t in sortie for t in absent)
    print("%s  %s : %s %s (code %d)" % ("OK    " if ok else "ÉCHEC ", nom, os.path.basename(copie), commande, c))
    if not ok:
        echecs.append(nom)
        print("       attendu code %d%s ; sortie :\n%s" % (code, "".join(", « %s »" % t for t in contient), sortie))


def remplacer(chemin, avant, apres, compte=1):
    with open(chemin, encoding="utf-8") as f:
        texte = f.read()
    if avant not in texte:
        raise SystemExit("« %s » introuvable dans %s" % (avant, chemin))
    with open(chemin, "w", encoding="utf-8") as f:
        f.write(texte.replace(avant, apres, compte))


IDENTITE = dict(GIT_AUTHOR_NAME="Essai", GIT_AUTHOR_EMAIL="essai@zovrivura.invalid",
                GIT_COMMITTER_NAME="Essai", GIT_COMMITTER_EMAIL="essai@zovrivura.invalid")
# The tool commits a delivery as whoever runs it: the copies' runs have the test's identity.
os.environ.update(IDENTITE)
# No setting of this machine's git reaches the copies (a safe.directory, a template, hooks).
os.environ.update(GIT_CONFIG_GLOBAL="/dev/null", GIT_CONFIG_NOSYSTEM="1", FILTER_BRANCH_SQUELCH_WARNING="1")


def git(copie, *arguments):
    return subprocess.run(["git", "-C", copie] + list(arguments), check=True, capture_output=True).stdout.decode()


def copier(destination):
    # The delivered entries' step records go with the note they belong to.
    releves = sorted(os.path.relpath(f, sources) for f in glob.glob(os.path.join(sources, nouveautes.RELEVES, "*.txt")))
    for nom in nouveautes.fichiers_installes(sources) + [nouveautes.NOTE] + releves:
        cible = os.path.join(destination, nom)
        os.makedirs(os.path.dirname(cible), exist_ok=True)
        shutil.copy2(os.path.join(sources, nom), cible, follow_symlinks=False)


with tempfile.TemporaryDirectory(prefix="zov-nouveautes.") as travail:
    modele = os.path.join(travail, "modele")
    copier(modele)
    entrees = nouveautes.lire_note(modele, complete=False)
    livree = None
    if len(entrees) < 2:
        raise SystemExit("il faut deux entrées au moins dans " + nouveautes.NOTE)
    if entrees[0].livree:
        # A delivered tree (what lands): the cases start from the next entry,
        # opened in the copy as the next session would.
        livree = entrees[0].version
        majeur, mineur, correctif = (int(n) for n in livree.split("."))
        suivante = "%d.%d.%d" % (majeur, mineur, correctif + 1)
        remplacer(os.path.join(modele, "CMakeLists.txt"), "VERSION %s " % livree, "VERSION %s " % suivante)
        remplacer(os.path.join(modele, nouveautes.NOTE), "\nVersion %s du" % livree,
                  "\nVersion %s %s\n\n- Essai.\n\nVersion %s du" % (suivante, nouveautes.EN_PREPARATION, livree))
        entrees = nouveautes.lire_note(modele, complete=False)
    elif not entrees[0].texte:
        # An entry just opened has no point yet: the copy gives it the one its
        # first change would, which the cases retouch and deliver.
        entete = "\nVersion %s %s\n" % (entrees[0].version, nouveautes.EN_PREPARATION)
        remplacer(os.path.join(modele, nouveautes.NOTE), entete, entete + "\n- Essai.\n")
        entrees = nouveautes.lire_note(modele, complete=False)
    precedente = entrees[1]
    tete = entrees[0].version
    entete_tete = "Version %s %s" % (tete, nouveautes.EN_PREPARATION)
    # Without git, the tree itself is read, and the check says what it cannot see.
    sans_git = os.path.join(travail, "sans-git")
    shutil.copytree(modele, sans_git, symlinks=True)
    attendre("copie sans historique à jour", sans_git, "verifier", 0, ["à jour", "sans historique git"])
    # The copy's history: one commit, where the previous release is delivered.
    git(modele, "init", "-q")
    git(modele, "add", "-A")
    git(modele, "commit", "-q", "-m", "Copie")
    attendre("copie à jour", modele, "verifier", 0, ["à jour"], ["sans historique"])
    attendre("entrée de tête en préparation : pas livrée", modele, "livraison", 1, ["est en préparation"])
    attendre("copie enregistrée (facultatif)", modele, "enregistrer", 0, ["la %s enregistrée" % tete])
    git(modele, "checkout", "-q", "--", nouveautes.NOTE)
    os.remove(os.path.join(modele, nouveautes.RELEVES, tete + ".txt"))

    def cas(nom):
        d = os.path.join(travail, nom)
        shutil.copytree(modele, d, symlinks=True)
        return d

    # An installed source changed in preparation: nothing to record before delivery.
    d = cas("source-changee")
    with open(os.path.join(d, "core/Versions.cpp"), "a", encoding="utf-8") as f:
        f.write("// changé\n")
    attendre("source installée changée en préparation, rien d'enregistré", d, "verifier", 0, ["à jour"])
    # What is not installed does not count.
    d = cas("hors-paquet")
    os.makedirs(os.path.join(d, "docs"), exist_ok=True)
    with open(os.path.join(d, "docs/note.md"), "w", encoding="utf-8") as f:
        f.write("rien\n")
    remplacer(os.path.join(d, nouveautes.NOTE), "\n- ", "\n- Retouché. ", 1)
    attendre("documentation et texte des nouveautés changés", d, "verifier", 0, ["à jour"])
    # A folder nobody classed.
    d = cas("dossier-inconnu")
    os.makedirs(os.path.join(d, "nouveau"))
    attendre("dossier de tête ni installé ni hors du paquet", d, "verifier", 1, ["nouveau n'est ni dans ce qui s'installe"])

    # A new step at or below the level of the previous release, recorded.
    libre = max(n for n in range(1, precedente.niveau + 1) if n not in precedente.etapes)
    for nom, niveau, code, message in [
            ("étape nouvelle sous le niveau de la version précédente", libre, 1,
             "db/%d-essai.sql est une étape nouvelle au niveau %d" % (libre, libre)),
            ("étape nouvelle au-dessus du niveau de la version précédente", max(nouveautes.niveau_des_etapes(
                nouveautes.etapes(modele)), precedente.niveau) + 1, 0, "à jour")]:
        d = cas("etape-%d" % niveau)
        with open(os.path.join(d, "db/%d-essai.sql" % niveau), "w", encoding="utf-8") as f:
            f.write("-- essai\n")
        remplacer(os.path.join(d, "db/mise-a-niveau.txt"), "\ndb/199-declencheurs-generes.sql",
                  "\ndb/%d-essai.sql|SELECT 1 FROM RDB$DATABASE|1|Essai\ndb/199-declencheurs-generes.sql" % niveau)
        attendre(nom + " : enregistrée", d, "enregistrer", 0)
        attendre(nom, d, "verifier", code, [message], ["a changé"])
    # A step renumbered away from a released level is no fault.
    d = cas("etape-renumerotee")
    liste = nouveautes.etapes(d)
    script, niveau, _ = next(e for e in liste if e[1] in precedente.etapes and e[2] and e[1] < precedente.niveau)
    nouveau = max(nouveautes.niveau_des_etapes(liste), precedente.niveau) + 1
    nom_nouveau = re.sub(r"^db/%d-" % niveau, "db/%d-" % nouveau, script)
    os.rename(os.path.join(d, script), os.path.join(d, nom_nouveau))
    remplacer(os.path.join(d, "db/mise-a-niveau.txt"), "\n%s|" % script, "\n%s|" % nom_nouveau)
    attendre("étape renumérotée au-dessus : enregistrée", d, "enregistrer", 0)
    attendre("étape renumérotée au-dessus", d, "verifier", 0, ["à jour"])

    # A delivered step edited: its script or its guard, one the newest release that brought a guarded step
    # delivered (a patch release may bring none), named by it; a replayed step may change.
    lignes = nouveautes.lignes_etapes(modele)
    gardee, livree_par = None, None
    for i, e in enumerate(entrees[1:], 1):
        if not e.livree:
            continue
        anciennes = set(entrees[i + 1].etapes or []) if i + 1 < len(entrees) else set()
        gardee = next((l for l in lignes if l[1] in (e.etapes or []) and l[1] not in anciennes and l[2]), None)
        if gardee:
            livree_par = e.version
            break
    if gardee is None:
        raise SystemExit("aucune version livrée n'a apporté d'étape gardée")
    rejouee = next(e for e in lignes
                   if e[1] in precedente.etapes and not e[2] and e[0] != "db/199-declencheurs-generes.sql")
    for nom, script, changer, code, message in [
            ("script d'une étape livrée retouché", gardee[0], "script", 1,
             "%s est une étape livrée (par la %s)" % (gardee[0], livree_par)),
            ("garde d'une étape livrée retouchée", gardee[0], "garde", 1,
             "%s est une étape livrée (par la %s)" % (gardee[0], livree_par)),
            ("étape rejouée retouchée", rejouee[0], "script", 0, "à jour")]:
        d = cas("livree-" + changer + "-" + str(code))
        if changer == "script":
            with open(os.path.join(d, "db", script[3:]), "a", encoding="utf-8") as f:
                f.write("-- retouché\n")
        else:
            remplacer(os.path.join(d, "db/mise-a-niveau.txt"), "\n%s|%s|" % (script, gardee[2]),
                      "\n%s|%s |" % (script, gardee[2] + " AND 1 = 1"))
        attendre(nom + " : enregistrée", d, "enregistrer", 0)
        attendre(nom, d, "verifier", code, [message])

    # Delivered: recorded no more, nothing installed changes under it.
    d = cas("livree")
    attendre("livraison avant la version précédente", d, "livrer 2000-01-01", 1, ["ne se livre pas le 2000-01-01"])
    attendre("livraison", d, "livrer", 0, ["la %s livrée" % tete, "étiqueté v%s" % tete])
    jour_livre = nouveautes.lire_note(d)[0].date.isoformat()
    # The delivered tree as it lands, kept for the shapes of repository below.
    livree_d = os.path.join(travail, "livree-propre")
    shutil.copytree(d, livree_d, symlinks=True)
    attendre("entrée livrée : à jour", d, "verifier", 0, ["à jour"])
    attendre("entrée livrée : livraison", d, "livraison", 0, ["est livrée"])
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        note = f.read()
    attendre("entrée livrée réenregistrée", d, "enregistrer", 1, ["la %s est livrée" % tete])
    attendre("entrée livrée relivrée", d, "livrer", 1, ["déjà livrée"])
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        if f.read() != note:
            echecs.append("entrée livrée réécrite")
            print("ÉCHEC  entrée livrée réécrite par un refus")
    d2 = os.path.join(travail, "livree-changee")
    shutil.copytree(d, d2, symlinks=True)
    with open(os.path.join(d2, "core/Versions.cpp"), "a", encoding="utf-8") as f:
        f.write("// changé\n")
    attendre("fichier installé changé sous une entrée livrée", d2, "verifier", 1,
             ["ce qui s'installe a changé depuis la livraison de la %s" % tete, "Montez la version"])
    attendre("fichier installé changé sous une entrée livrée : rien à enregistrer", d2, "enregistrer", 1,
             ["la %s est livrée" % tete])

    # The project's version rose, no entry written.
    remplacer(os.path.join(d, "CMakeLists.txt"), "VERSION %s " % tete, "VERSION 99.0.0 ")
    attendre("version du projet sans son entrée", d, "verifier", 1,
             ["l'entrée la plus récente est la %s, la version du projet (CMakeLists.txt) est la 99.0.0" % tete])
    attendre("version du projet sans son entrée : rien à enregistrer", d, "enregistrer", 1,
             ["ouvrez d'abord son entrée"])
    # Then opened in preparation and recorded: the way out.
    remplacer(os.path.join(d, nouveautes.NOTE), "\nVersion %s du" % tete,
              "\nVersion 99.0.0 %s\n\n- Essai.\n\nVersion %s du" % (nouveautes.EN_PREPARATION, tete))
    attendre("nouvelle entrée : enregistrée", d, "enregistrer", 0, ["la 99.0.0 enregistrée"])
    attendre("nouvelle entrée", d, "verifier", 0, ["à jour"])
    d3 = os.path.join(travail, "nouvelle-changee")
    shutil.copytree(d, d3, symlinks=True)
    with open(os.path.join(d3, "core/Versions.cpp"), "a", encoding="utf-8") as f:
        f.write("// changé\n")
    attendre("source changée après la nouvelle entrée, rien d'enregistré", d3, "verifier", 0, ["à jour"])
    # A step the head delivered is as frozen as the older ones.
    derniere = max(e[1] for e in nouveautes.lignes_etapes(d) if e[2])
    script = next(e[0] for e in nouveautes.lignes_etapes(d) if e[1] == derniere)
    with open(os.path.join(d, "db", script[3:]), "a", encoding="utf-8") as f:
        f.write("-- retouché\n")
    attendre("étape de la %s retouchée après sa livraison : enregistrée" % tete, d, "enregistrer", 0)
    attendre("étape de la %s retouchée après sa livraison" % tete, d, "verifier", 1,
             ["%s est une étape livrée" % script])
    # Only the newest entry may be in preparation.
    remplacer(os.path.join(d, nouveautes.NOTE), "\nVersion %s du" % tete, "\nVersion %s %s\nX"
              % (tete, nouveautes.EN_PREPARATION))
    attendre("entrée en préparation sous la tête", d, "verifier", 1, ["seule l'entrée de tête peut être"])

    # Against the history: a delivered entry edited, then committed.
    d = cas("livree-retouchee")
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        note = f.read()
    k = note.index("\n- ", note.index("\nVersion %s du" % precedente.version))
    with open(os.path.join(d, nouveautes.NOTE), "w", encoding="utf-8") as f:
        f.write(note[:k] + "\n- Retouché. " + note[k + 3:])
    premier = "l'entrée de la %s n'est plus celle livrée" % precedente.version
    attendre("entrée livrée retouchée", d, "verifier", 1, [premier])
    git(d, "commit", "-q", "-am", "Retouche")
    attendre("entrée livrée retouchée puis validée", d, "verifier", 1, [premier])
    # The previous release reopened by a one-word edit, a file changed, then recorded and delivered again.
    d = cas("livree-rouverte")
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        note = f.read()
    debut = note.index("\nVersion %s %s" % (tete, nouveautes.EN_PREPARATION))
    fin = note.index("\nVersion %s du" % precedente.version)
    with open(os.path.join(d, nouveautes.NOTE), "w", encoding="utf-8") as f:
        f.write(note[:debut] + note[fin:].replace("\nVersion %s du %s" % (precedente.version, precedente.date),
                                                  "\nVersion %s %s" % (precedente.version, nouveautes.EN_PREPARATION), 1))
    remplacer(os.path.join(d, "CMakeLists.txt"), "VERSION %s " % tete, "VERSION %s " % precedente.version)
    # Its opening's placeholder, if it kept one, would be refused first.
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        note = f.read()
    with open(os.path.join(d, nouveautes.NOTE), "w", encoding="utf-8") as f:
        f.write(note.replace("- %s\n" % nouveautes.POINT_OUVERTURE, ""))
    with open(os.path.join(d, "core/Versions.cpp"), "a", encoding="utf-8") as f:
        f.write("// changé\n")
    rouverte = "la %s a été livrée (commit" % precedente.version
    attendre("version livrée rouverte : livrée de nouveau sans valider ce qui s'installe", d, "livrer", 1,
             ["des changements qui ne sont pas validés (CMakeLists.txt, core/Versions.cpp)"])
    git(d, "commit", "-q", "-am", "Rouverte")
    attendre("version livrée rouverte : enregistrée", d, "enregistrer", 0)
    attendre("version livrée rouverte : livrée de nouveau", d, "livrer", 1, ["n'est pas livrée", rouverte])
    attendre("version livrée rouverte", d, "verifier", 1, [rouverte])
    # A delivered guarded step removed; the highest one, which also lowers the level.
    gardees = [e for e in nouveautes.lignes_etapes(modele) if e[1] in precedente.etapes and e[2]]
    plus_haute = max(gardees, key=lambda e: e[1])
    autre = next(e for e in gardees if e[1] < plus_haute[1])
    # The steps the release in preparation adds go too with the highest delivered one, so the level falls.
    nouvelles = [e for e in nouveautes.lignes_etapes(modele) if e[1] > precedente.niveau]
    for nom, retiree, retirees, messages in [
            ("étape gardée livrée retirée", autre, [autre],
             ["%s est une étape gardée livrée par la %s" % (autre[0], precedente.version)]),
            ("plus haute étape gardée livrée retirée", plus_haute, [plus_haute] + nouvelles,
             ["%s est une étape gardée livrée" % plus_haute[0],
              "est sous celui de la %s livrée (%d)" % (precedente.version, precedente.niveau)])]:
        d = cas("retiree-%d" % retiree[1])
        with open(os.path.join(d, "db/mise-a-niveau.txt"), encoding="utf-8") as f:
            lignes = f.read().split("\n")
        with open(os.path.join(d, "db/mise-a-niveau.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(l for l in lignes if not any(l.startswith(e[0] + "|") for e in retirees)))
        attendre(nom, d, "verifier", 1, messages)

    # Two releases delivered on one day, the previous one's: each commit checked, the changelog's times in order.
    d = cas("meme-jour")
    jour = precedente.date.isoformat()
    attendre("livraison le jour de la précédente", d, "livrer %s" % jour, 0,
             ["la %s livrée le %s" % (tete, jour), "étiqueté v%s" % tete])
    attendre("livraison validée", d, "verifier", 0, ["à jour"], ["sans historique", "étiquette v%s" % tete])
    remplacer(os.path.join(d, "CMakeLists.txt"), "VERSION %s " % tete, "VERSION 99.0.0 ")
    remplacer(os.path.join(d, nouveautes.NOTE), "\nVersion %s du" % tete,
              "\nVersion 99.0.0 %s\n\n- Essai.\n\nVersion %s du" % (nouveautes.EN_PREPARATION, tete))
    attendre("suivante ouverte après une livraison validée", d, "verifier", 0, ["à jour"])
    git(d, "commit", "-q", "-am", "Ouverture")
    attendre("suivante livrée le même jour", d, "livrer %s" % jour, 0, ["la 99.0.0 livrée le %s" % jour])
    attendre("suivante livrée le même jour, validée", d, "verifier", 0, ["à jour"], ["étiquette v99.0.0"])
    c, journal = lancer(d, "changelog")
    with open(os.path.join(travail, "changelog"), "w", encoding="utf-8") as f:
        f.write(journal)
    r = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(travail, "changelog"), "--format", "rfc822", "--all"],
                       capture_output=True, text=True)
    instants = [int(l.split(":", 1)[1]) for l in r.stdout.split("\n") if l.startswith("Timestamp:")]
    ok = c == 0 and r.returncode == 0 and len(instants) == len(nouveautes.lire_note(d)) and all(
        a > b for a, b in zip(instants, instants[1:]))
    print("%s  journal Debian de trois versions dont deux du même jour : heures %s" % ("OK    " if ok else "ÉCHEC ",
                                                                                         instants[:3]))
    if not ok:
        echecs.append("heures du journal Debian")
        print(r.stderr)
    # The head delivered and committed, then edited in another commit.
    remplacer(os.path.join(d, nouveautes.NOTE), "\n- Essai.", "\n- Essai retouché.")
    git(d, "commit", "-q", "-am", "Retouche")
    attendre("entrée livrée retouchée dans un commit suivant", d, "verifier", 1, ["l'entrée de la 99.0.0 n'est plus celle livrée"])

    # A preview is never a release: below it for dpkg, the release once delivered.
    d = cas("apercu")
    c, apercu = lancer(d, "version-paquet")
    apercu = apercu.strip()
    ok = c == 0 and apercu.startswith(tete + "~pre") and subprocess.run(
        ["dpkg", "--compare-versions", apercu, "lt", tete]).returncode == 0 and subprocess.run(
        ["dpkg", "--compare-versions", apercu, "gt", precedente.version]).returncode == 0
    print("%s  aperçu %s : sous la %s, au-dessus de la %s" % ("OK    " if ok else "ÉCHEC ", apercu, tete, precedente.version))
    if not ok:
        echecs.append("version d'un aperçu")
    attendre("aperçu : son journal Debian", d, "changelog", 0, ["zovrivura (%s) UNRELEASED" % apercu])
    attendre("livraison de l'aperçu", d, "livrer", 0)
    attendre("version du paquet livré", d, "version-paquet", 0, [tete + "\n"], ["~pre"])

    # No placeholder is delivered; an entry opened without any point yet is read, and refused delivery.
    d = cas("point-ouverture")
    remplacer(os.path.join(d, nouveautes.NOTE), "%s\n\n- " % entete_tete, "%s\n\n- %s\n- " % (
        entete_tete, nouveautes.POINT_OUVERTURE))
    git(d, "commit", "-q", "-am", "Ouverture")
    attendre("point de l'ouverture en tête : à jour", d, "verifier", 0, ["à jour"])
    attendre("point de l'ouverture en tête : pas livré", d, "livrer", 1, ["garde le point de son ouverture"])
    attendre("point de l'ouverture : hors du journal Debian", d, "changelog", 0, [], ["s'écrit ici"])
    attendre("point de l'ouverture : hors de la fiche AppStream", d, "appstream", 0, [], ["s'écrit ici"])
    d = cas("entree-vide")
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        note = f.read()
    debut = note.index(entete_tete) + len(entete_tete)
    with open(os.path.join(d, nouveautes.NOTE), "w", encoding="utf-8") as f:
        f.write(note[:debut] + "\n\n" + note[note.index("\nVersion %s du" % precedente.version) + 1:])
    git(d, "commit", "-q", "-am", "Ouverture vide")
    attendre("entrée ouverte sans point : à jour", d, "verifier", 0, ["à jour"])
    attendre("entrée ouverte sans point : son journal Debian", d, "changelog", 0, ["* Version %s en préparation." % tete])
    attendre("entrée ouverte sans point : pas livrée", d, "livrer", 1, ["ne dit pas ce qui change pour le garage"])

    # A delivered guarded step renumbered keeps its script byte for byte: with the history, without it (read
    # from the previous release's digests), and once the head is delivered with its steps' record.
    script_haut, niveau_haut = plus_haute[0], plus_haute[1]
    libre_haut = max(nouveautes.niveau_des_etapes(nouveautes.etapes(modele)), precedente.niveau) + 20
    renomme = re.sub(r"^db/%d-" % niveau_haut, "db/%d-" % libre_haut, script_haut)

    def renumeroter(d, changer):
        os.rename(os.path.join(d, script_haut), os.path.join(d, renomme))
        remplacer(os.path.join(d, "db/mise-a-niveau.txt"), "\n%s|" % script_haut, "\n%s|" % renomme)
        if changer:
            with open(os.path.join(d, renomme), "a", encoding="utf-8") as f:
                f.write("-- retouché : BIGINT\n")

    faute = "%s (niveau %d) reprend par sa garde l'étape" % (renomme, libre_haut)

    def ouvrir_suivante(d):
        remplacer(os.path.join(d, "CMakeLists.txt"), "VERSION %s " % tete, "VERSION 99.0.0 ")
        remplacer(os.path.join(d, nouveautes.NOTE), "\nVersion %s du" % tete,
                  "\nVersion 99.0.0 %s\n\n- Essai.\n\nVersion %s du" % (nouveautes.EN_PREPARATION, tete))
    for nom, base, garder_git in [("historique", modele, True), ("sans historique", sans_git, False),
                                  ("relevé de la %s livrée, sans historique" % tete, livree_d, False)]:
        for changer in (False, True):
            d = os.path.join(travail, "renum-%s-%d" % (re.sub(r"\W+", "-", nom), changer))
            shutil.copytree(base, d, symlinks=True, ignore=None if garder_git else shutil.ignore_patterns(".git"))
            if base == livree_d:
                ouvrir_suivante(d)
            renumeroter(d, changer)
            if changer and base == sans_git and not os.path.exists(os.path.join(sources, nouveautes.RELEVES, precedente.version + ".txt")):
                # A previous release that recorded its steps by one digest each in its entry: the renumbered
                # script is not named back, the new steps are offered.
                attendre("étape gardée livrée renumérotée et retouchée (%s)" % nom, d, "verifier", 1,
                         ["l'étape du niveau %d, que la %s a livrée" % (niveau_haut, precedente.version), renomme])
            elif changer:
                attendre("étape gardée livrée renumérotée et retouchée (%s)" % nom, d, "verifier", 1,
                         [faute, script_haut])
            else:
                attendre("étape gardée livrée renumérotée telle quelle (%s)" % nom, d, "verifier", 0, ["à jour"])
    # Without the history, a delivered guarded step removed is seen by the entries that list it.
    d = os.path.join(travail, "retiree-sans-git")
    shutil.copytree(sans_git, d, symlinks=True)
    with open(os.path.join(d, "db/mise-a-niveau.txt"), encoding="utf-8") as f:
        lignes = f.read().split("\n")
    with open(os.path.join(d, "db/mise-a-niveau.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(l for l in lignes if not l.startswith(autre[0] + "|")))
    attendre("étape gardée livrée retirée, sans historique", d, "verifier", 1,
             ["niveau %d" % autre[1], "n'est plus dans db/mise-a-niveau.txt"])
    d = os.path.join(travail, "retiree-releve")
    shutil.copytree(livree_d, d, symlinks=True, ignore=shutil.ignore_patterns(".git"))
    with open(os.path.join(d, "db/mise-a-niveau.txt"), encoding="utf-8") as f:
        lignes = f.read().split("\n")
    with open(os.path.join(d, "db/mise-a-niveau.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(l for l in lignes if not l.startswith(autre[0] + "|")))
    attendre("étape gardée livrée retirée, relevé de la %s livrée, sans historique" % tete, d, "verifier", 1,
             ["%s est une étape gardée livrée par la" % autre[0], "%s/" % nouveautes.RELEVES])
    # The record of a delivered release never changes.
    d = os.path.join(travail, "releve-retouche")
    shutil.copytree(livree_d, d, symlinks=True)
    with open(os.path.join(d, nouveautes.RELEVES, tete + ".txt"), "a", encoding="utf-8") as f:
        f.write("# retouché\n")
    attendre("relevé d'une livraison retouché", d, "verifier", 1,
             ["%s/%s.txt, le relevé des étapes de la %s livrée, a changé" % (nouveautes.RELEVES, tete, tete)])

    # The history read from the first delivery it holds: a history whose commits before the first delivery
    # by livrer carry drafts of older entries, then rewritten (every hash changes), is no refusal.
    d = os.path.join(travail, "reecrite")
    os.makedirs(d)
    shutil.copytree(sans_git, d, symlinks=True, dirs_exist_ok=True)
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        note = f.read()
    ancienne = next(e for e in nouveautes.lire_note(d) if e.livree and e.scripts is None)
    brouillon = note[note.index("\nVersion %s du" % ancienne.version) + 1:]
    brouillon = brouillon.replace("\n- ", "\n- Brouillon. ", 1)
    with open(os.path.join(d, nouveautes.NOTE), "w", encoding="utf-8") as f:
        f.write(note[:note.index("\nVersion ") + 1] + brouillon)
    git(d, "init", "-q")
    git(d, "add", "-A")
    git(d, "commit", "-q", "-m", "Brouillon de la %s" % ancienne.version)
    with open(os.path.join(d, nouveautes.NOTE), "w", encoding="utf-8") as f:
        f.write(note)
    git(d, "commit", "-q", "-am", "Livraisons")
    attendre("historique aux brouillons anciens : lu depuis la première livraison", d, "verifier", 0, ["à jour"],
             ["n'est plus celle livrée", "commence au commit"])
    git(d, "filter-branch", "-f", "--msg-filter", "sed 's/Brouillon/Brouillon reformulé/'", "HEAD")
    attendre("historique réécrit avant la première livraison", d, "verifier", 0, ["à jour"],
             ["n'est plus celle livrée", "commence au commit"])
    attendre("historique réécrit : les livraisons étiquetées", d, "etiqueter", 0,
             ["étiquetée v%s" % precedente.version], ["étiquetée v%s" % ancienne.version])
    attendre("étiquettes et historique d'accord", d, "verifier", 0, ["à jour"], ["étiquette"])
    # A shallow clone reads from the first commit it holds and says so; a step removed there is still seen.
    d2 = os.path.join(travail, "superficiel")
    git(travail, "clone", "-q", "--depth", "1", "file://" + d, d2)
    shutil.copy2(os.path.join(sources, "tools/nouveautes.py"), os.path.join(d2, "tools/nouveautes.py"))
    attendre("clone superficiel", d2, "verifier", 0, ["à jour", "ce clone superficiel de git commence au commit"])
    with open(os.path.join(d2, "db/mise-a-niveau.txt"), encoding="utf-8") as f:
        lignes = f.read().split("\n")
    with open(os.path.join(d2, "db/mise-a-niveau.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(l for l in lignes if not l.startswith(autre[0] + "|")))
    git(d2, "commit", "-q", "-am", "Étape retirée")
    attendre("clone superficiel, étape gardée livrée retirée et validée", d2, "verifier", 1,
             ["%s est une étape gardée livrée par la %s" % (autre[0], precedente.version)])
    # Its only commit the one that removed the step: the entries that list it still tell.
    d3 = os.path.join(travail, "superficiel-1")
    git(travail, "clone", "-q", "--depth", "1", "file://" + d2, d3)
    attendre("clone superficiel d'un seul commit, étape gardée livrée retirée", d3, "verifier", 1,
             ["niveau %d" % autre[1], "n'est plus dans db/mise-a-niveau.txt"])

    # The delivered tree as the integration and the garages' builders see it: whole, without tags, shallow,
    # without .git, in a linked worktree, owned by another account.
    for nom, options in [("clone entier", []), ("clone sans étiquettes", ["--no-tags"]),
                         ("clone superficiel", ["--depth", "1", "--no-local"])]:
        d = os.path.join(travail, "livre-" + re.sub(r"\W+", "-", nom))
        git(travail, "clone", "-q", *options, "file://" + livree_d, d)
        manque = "n'a pas son étiquette v%s" % tete
        attendre("livrée, %s" % nom, d, "verifier", 0, ["à jour"] + ([manque] if "--no-tags" in options else []),
                 [] if "--no-tags" in options else [manque])
        attendre("livrée, %s : livraison" % nom, d, "livraison", 0,
                 ["est livrée", "ce clone n'a pas son étiquette" if "--no-tags" in options else "étiquetée v%s" % tete])
    d = os.path.join(travail, "livre-archive")
    os.makedirs(d)
    subprocess.run("git -C '%s' archive HEAD | tar -x -C '%s'" % (livree_d, d), shell=True, check=True)
    attendre("livrée, archive sans .git", d, "verifier", 0, ["à jour", "sans historique git"])
    attendre("livrée, archive sans .git : livraison", d, "livraison", 0, ["est livrée", "sans dépôt git"])
    d = os.path.join(travail, "livre-arbre-lie")
    git(livree_d, "worktree", "add", "-q", "--detach", d)
    attendre("livrée, arbre de travail lié", d, "verifier", 0, ["à jour"], ["sans historique", "étiquette v%s" % tete])
    with open(os.path.join(d, nouveautes.NOTE), encoding="utf-8") as f:
        note = f.read()
    with open(os.path.join(d, nouveautes.NOTE), "w", encoding="utf-8") as f:
        f.write(note.replace("\n- ", "\n- Retouché. ", 1))
    attendre("livrée, arbre de travail lié, entrée livrée retouchée", d, "verifier", 1,
             ["l'entrée de la %s n'est plus celle livrée" % tete])
    d = os.path.join(travail, "livre-autre-compte")
    shutil.copytree(livree_d, d, symlinks=True)
    if os.geteuid() == 0:
        subprocess.run(["chown", "-R", "65534:65534", d], check=True)
        autre_compte = None
    else:
        autre_compte = dict(os.environ, GIT_TEST_ASSUME_DIFFERENT_OWNER="1")
    for commande in ("verifier", "empreinte", "livraison"):
        attendre("livrée, dépôt d'un autre compte : %s" % commande, d, commande, 1,
                 ["git ne lit pas l'historique de %s : « fatal: detected dubious ownership" % d], env=autre_compte)

    # The tag names the delivery commit: moved, outside the history, or a redone delivery is refused.
    for nom, faire, message in [
            ("étiquette déplacée sur un commit suivant", "suivant", "l'étiquette v%s a bougé" % tete),
            ("étiquette hors de l'historique", "hors", "qui n'est pas dans l'historique de HEAD"),
            ("livraison refaite, son étiquette déplacée", "refaite", "mais la %s a d'abord été livrée par le commit" % tete)]:
        d = os.path.join(travail, "etiquette-" + faire)
        shutil.copytree(livree_d, d, symlinks=True)
        livraison_commit = git(d, "rev-parse", "HEAD").strip()
        if faire == "suivant":
            os.makedirs(os.path.join(d, "docs"), exist_ok=True)
            with open(os.path.join(d, "docs/essai.txt"), "w", encoding="utf-8") as f:
                f.write("x\n")
            git(d, "add", "docs/essai.txt")
            remplacer(os.path.join(d, nouveautes.NOTE), "# Les nouveautés", "# Les nouveautés (retouche de l'en-tête)")
            git(d, "commit", "-q", "-am", "Suivant")
        elif faire == "hors":
            git(d, "checkout", "-q", "-b", "ailleurs", livraison_commit + "^")
            remplacer(os.path.join(d, nouveautes.NOTE), "\n%s" % entete_tete, "\nVersion %s du %s" % (tete, jour_livre))
            git(d, "commit", "-q", "-am", "Ailleurs")
            git(d, "tag", "-f", "-a", "v" + tete, "-m", "Ailleurs")
            git(d, "checkout", "-q", "-")
        else:
            remplacer(os.path.join(d, nouveautes.NOTE), "\nVersion %s du %s" % (tete, jour_livre), "\n%s" % entete_tete)
            remplacer(os.path.join(d, nouveautes.NOTE), "\n- ", "\n- Refait. ", 1)
            git(d, "commit", "-q", "-am", "Rouverte")
            remplacer(os.path.join(d, nouveautes.NOTE), "\n%s" % entete_tete, "\nVersion %s du %s" % (tete, jour_livre))
            git(d, "commit", "-q", "-am", "Relivrée")
        if faire != "hors":
            git(d, "tag", "-f", "-a", "v" + tete, "-m", "Déplacée", "HEAD")
        attendre(nom, d, "verifier", 1, [message])

    # A newest entry that is not above the one below it.
    d = cas("version-en-dessous")
    remplacer(os.path.join(d, "CMakeLists.txt"), "VERSION %s " % tete, "VERSION %s " % precedente.version)
    remplacer(os.path.join(d, nouveautes.NOTE), "\nVersion %s %s" % (tete, nouveautes.EN_PREPARATION),
              "\nVersion %s %s" % (precedente.version, nouveautes.EN_PREPARATION))
    attendre("entrée de tête pas au-dessus de la précédente", d, "verifier", 1,
             ["la %s (ligne" % precedente.version, "n'est pas au-dessus de la %s qui la suit" % precedente.version])
    attendre("entrée de tête pas au-dessus : rien à enregistrer", d, "enregistrer", 1, ["n'est pas au-dessus"])

if echecs:
    print("%d cas en échec : %s" % (len(echecs), ", ".join(echecs)))
    sys.exit(1)
print("Vérification des nouveautés prouvée sur ses cas plantés.")
