/*
 * Compares the followed templates with the SHA-256 fingerprints kept in the database of the
 * thread's connection, and keeps those rows in step with writes, moves, deletions and acceptances.
 * CheminSuivi turns a file into its place in the folder and Cle turns the place into the key of
 * its row. EmpreinteModele makes a state of the comparison, which TexteEmpreinte words and
 * ExigerModeleUtilisable raises. What is known of the table is cached by connection, the list of
 * shipped templates by process, under a lock. The first survey of the folder overwrites rows, so
 * it has to come before a write or an acceptance records its own.
 */
#include "report/templates/EmpreintesModeles.h"

#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/DossierModeles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace zov::report {

namespace {

// The row that says the templates folder was read once: a dossier made by
// this version has it from its start, nothing found in its folder is trusted.
const QString Marque = QStringLiteral(".");

// What is known of EDITIONS_EMPREINTES on one connection. Existe means something only once Lu is
// set; Releve is set when the row of the mark was seen or has been written.
struct TxEtatTable {
    bool Lu = false;
    bool Existe = false;
    bool Releve = false;
};

TxCacheConnexion<TxEtatTable>& Etats()
{
    static TxCacheConnexion<TxEtatTable> cache;
    return cache;
}

// A dossier of an earlier level has no table: its templates are not
// followed until it is upgraded.
TxEtatTable& Etat(TxConnexion& c)
{
    // The reference points into the cache, so what is set here, and Releve later, is still there
    // at the next call.
    TxEtatTable& e = *Etats().De(c);
    if (!e.Lu) {
        // RDB$RELATIONS is Firebird's own list of tables: asking it avoids an SQL error where the
        // table is absent. A negative answer is kept too, so a table created later is not noticed
        // while this entry lives.
        e.Existe = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                                   "'EDITIONS_EMPREINTES'"),
                                    {}, 0)
            > 0;
        e.Lu = true;
    }
    return e;
}

// The catalogue's equality of names: a to z count as A to Z.
QString Cle(const QString& chemin) { return MajusculesAscii(chemin); }

// Gives 64 lower-case hexadecimal characters. EmpreinteModele compares them exactly, so a change
// of case or algorithm would make the recorded files count as changed.
QString Empreinte(const QByteArray& octets)
{
    return QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex());
}

// The survey, the look-up and the messages share this test, so that they agree on which folder
// holds the factory copies.
bool EstOrigine(const QString& nom) { return MemeTexteSansAccents(nom, QStringLiteral("Origine")); }

// Where the program writes its writes: the connection of the thread.
TxConnexion* ConnexionSuivie()
{
    // Null stands for "not followed": the callers then leave the records alone.
    TxConnexion& c = ConnexionCourante();
    return c.EstOuverte() && Etat(c).Existe ? &c : nullptr;
}

// MATCHING on the key replaces the row of a path already known, even when the case of its name
// changed, instead of adding a second one.
void Inscrire(TxConnexion& c, const QString& chemin, const QByteArray& octets, const QString& nature)
{
    c.Executer(QStringLiteral("UPDATE OR INSERT INTO EDITIONS_EMPREINTES (CHEMIN, CHEMIN_CLE, EMPREINTE, NATURE) "
                              "VALUES (?, ?, ?, ?) MATCHING (CHEMIN_CLE)"),
               {chemin, Cle(chemin), Empreinte(octets), nature});
}

// The followed files of a templates folder, under their place there.
QStringList FichiersSuivis(const QString& racine)
{
    QStringList r;
    // The places listed must be spelled as CheminSuivi spells them: a survey under other names
    // would leave its files eeInconnu.
    const QString d = CheminSurDisque(racine);
    if (!QFileInfo(d).isDir())
        return r;
    const QStringList types = QDir(d).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& type : types) {
        // Factory copies sit one level deeper, Origine/FACTURE/1 Facture.modele against FACTURE/1
        // Facture.modele. Without the continue, files lying directly in Origine would be listed as
        // templates of a type.
        if (EstOrigine(type)) {
            const QDir origine(QDir(d).filePath(type));
            for (const QString& t : origine.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
                for (const QString& f : FichiersModele(origine.filePath(t)))
                    r << type + u'/' + t + u'/' + NomFichier(f);
            continue;
        }
        for (const QString& f : FichiersModele(QDir(d).filePath(type)))
            r << type + u'/' + NomFichier(f);
    }
    return r;
}

// The first read of an earlier version's dossier: what its folder holds is
// taken as it is, once, with the mark, in one transaction. Another
// workstation doing the same at once leaves its rows.
void ReleverSiPremiereFois(TxConnexion& c)
{
    TxEtatTable& e = Etat(c);
    if (e.Releve)
        return;
    // The mark may come from an earlier run or another workstation; once it is there, the folder
    // is not surveyed again.
    if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM EDITIONS_EMPREINTES WHERE CHEMIN_CLE = ?"), {Marque}, 0) > 0) {
        e.Releve = true;
        return;
    }
    const QString racine = DossierModelesCourant();
    const QStringList fichiers = FichiersSuivis(racine);
    try {
        // The mark and the rows of the files are committed together: an exception on one file
        // undoes the mark too, so a partial survey is not taken for a finished one.
        c.DansTransaction([&] {
            c.Executer(QStringLiteral("UPDATE OR INSERT INTO EDITIONS_EMPREINTES (CHEMIN, CHEMIN_CLE, EMPREINTE, NATURE) "
                                      "VALUES (?, ?, ?, 'RELEVE') MATCHING (CHEMIN_CLE)"),
                       {Marque, Marque, QString(64, u'0')});
            for (const QString& f : fichiers)
                Inscrire(c, f, LireOctets(QDir(CheminSurDisque(racine)).filePath(f)), QStringLiteral("RELEVE"));
        });
    } catch (const std::exception& ex) {
        // Read again next time; meanwhile the files count as unknown.
        TxConnexion::JournaliserEchec(ex, QStringLiteral("Relevé des empreintes des modèles de ") + racine);
        return;
    }
    // Set after the transaction: set before it, a failure would prevent the next attempt on this
    // connection.
    e.Releve = true;
}

// The shipped template of that type and label, read once from the folder of
// the program's files: what the package put there does not change while it
// runs.
QString ModeleLivre(const QString& type, const QString& libelle)
{
    // The lock is held during the scan, so a second thread waits for the finished table instead of
    // searching a half-filled one.
    static QMutex verrou;
    static QHash<QString, QString> livres;
    static QString lus; // the folder they were read from
    const QString usine = DossierModelesUsine();
    QMutexLocker garde(&verrou);
    // Another folder empties the table and fills it again. An empty table does not count as read,
    // so the scan is repeated at the next call.
    if (lus != usine || livres.isEmpty()) {
        livres.clear();
        QDirIterator it(usine, {QStringLiteral("*.modele")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString chemin = it.next();
            try {
                const TxFicheModele f = FicheModele(chemin);
                // The key joins type and label, as in FACTURE|FACTURE SIMPLE. Of two shipped files
                // with the same pair, the last one visited stays; a file that raises ExReport is
                // left out and the scan goes on.
                livres.insert(Cle(Rogner(f.TypeEdition) + u'|' + Rogner(f.Libelle)), chemin);
            } catch (const ExReport&) {
            }
        }
        lus = usine;
    }
    return livres.value(Cle(Rogner(type) + u'|' + Rogner(libelle)));
}

// The bytes are the shipped text of the file's type and label under its own
// identity: the program's own, whoever wrote them.
bool EstTexteLivre(const QString& fichier, const QByteArray& octets)
{
    try {
        const TxFicheModele f = FicheModele(fichier);
        const QString livre = ModeleLivre(f.TypeEdition, f.Libelle);
        // The shipped bytes take the number, type and label of the file before the comparison: a
        // shipped template renumbered from 1 to 4 still matches, one with a changed character in
        // its script does not.
        return !livre.isEmpty()
            && EnteteReecrite(LireOctets(livre), NomFichier(livre), Rogner(f.TypeEdition), f.Numero, Rogner(f.Libelle))
                   == octets;
    } catch (const ExReport&) {
        return false;
    }
}

// Who wrote the recorded bytes, when and where: « Marie Durand a enregistré
// le 12/05/2026 à 18:17 sur COMPTOIR-1 ».
QString OrigineEmpreinte(const TxEmpreinteModele& e)
{
    const QString qui = e.Auteur.isEmpty() ? Traduire(QStringLiteral("le programme")) : e.Auteur;
    const QString quand = e.Le.isValid() ? e.Le.toString(QStringLiteral("dd/MM/yyyy à HH:mm")) : QStringLiteral("?");
    // Carries its own leading blank, so nothing is left over when no workstation is recorded.
    const QString ou = e.Poste.isEmpty() ? QString() : Format(Traduire(QStringLiteral(" sur %s")), {e.Poste});
    const QString geste = e.Nature == QLatin1String("ACCEPTE")  ? Traduire(QStringLiteral("a accepté"))
                          : e.Nature == QLatin1String("RELEVE") ? Traduire(QStringLiteral("a trouvé à la mise à niveau"))
                                                                : Traduire(QStringLiteral("a enregistré"));
    return Format(Traduire(QStringLiteral("%s %s le %s%s")), {qui, geste, quand, ou});
}

QString Libelle(const QString& fichier)
{
    // Serves a message about a file already refused: an unreadable header must not put another
    // error in place of that refusal, so the file's name is used, as for an empty label.
    try {
        const QString l = Rogner(FicheModele(fichier).Libelle);
        if (!l.isEmpty())
            return l;
    } catch (const ExReport&) {
    }
    return NomSansExtension(fichier);
}

} // namespace

QString CheminSuivi(const QString& fichier)
{
    const QString racine = Rogner(DossierModelesCourant());
    if (racine.isEmpty() || Rogner(fichier).isEmpty())
        return {};
    const QString r = CheminSurDisque(CheminAbsolu(racine));
    const QString f = CheminSurDisque(CheminAbsolu(fichier));
    // With the root /srv/modeles (12 characters), /srv/modeles/FACTURE/1 Facture.modele has its
    // slash at index 12 and gives FACTURE/1 Facture.modele. /srv/modeles2/FACTURE/1 Facture.modele
    // has a 2 there and is refused, though it starts with the same 12 characters.
    if (f.size() <= r.size() + 1 || !MemeTexteSansCasse(f.left(r.size()), r) || f[r.size()] != u'/')
        return {};
    const QString place = f.mid(r.size() + 1);
    const QStringList parties = place.split(u'/');
    if (!parties.last().endsWith(QLatin1String(".modele"), Qt::CaseInsensitive))
        return {};
    // The depth decides: a file directly in Origine, or in a subfolder of a type, gets an empty
    // place and so no record.
    if (parties.size() == 2 && !EstOrigine(parties[0]))
        return place;
    if (parties.size() == 3 && EstOrigine(parties[0]))
        return place;
    return {};
}

TxEmpreinteModele EmpreinteModele(const QString& fichier, const QByteArray* octets)
{
    TxEmpreinteModele e;
    TxConnexion* c = ConnexionSuivie();
    if (!c)
        return e;
    e.Chemin = CheminSuivi(fichier);
    if (e.Chemin.isEmpty())
        return e;
    // When the caller gives the bytes, the fingerprint is computed on them and not on a second
    // reading, so the verdict is about what the caller goes on to use.
    const QByteArray lus = octets ? *octets : LireOctets(fichier);
    ReleverSiPremiereFois(*c);
    // The LEFT JOIN keeps the row when no account matches it; OrigineEmpreinte writes « le
    // programme » for an empty Auteur.
    auto q = c->RequeteGardee(QStringLiteral("SELECT E.EMPREINTE, E.NATURE, E.POSTE, E.ENREGISTRE_LE, U.CODE, U.NOM "
                                       "FROM EDITIONS_EMPREINTES E LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = E.ID_UTILISATEUR "
                                       "WHERE E.CHEMIN_CLE = ?"));
    q->Lier(0, Cle(e.Chemin));
    if (q->Ouvrir()) {
        e.Nature = Rogner(q->Champ(QStringLiteral("NATURE")).Texte());
        e.Poste = Rogner(q->Champ(QStringLiteral("POSTE")).Texte());
        e.Le = q->Champ(QStringLiteral("ENREGISTRE_LE")).Date().VersDateHeure();
        const QString nom = Rogner(q->Champ(QStringLiteral("NOM")).Texte());
        e.Auteur = nom.isEmpty() ? Rogner(q->Champ(QStringLiteral("CODE")).Texte()) : nom;
        e.Etat = Rogner(q->Champ(QStringLiteral("EMPREINTE")).Texte()) == Empreinte(lus) ? eeConforme : eeChange;
    } else {
        e.Etat = eeInconnu;
    }
    q->Fermer();
    // Tried only after the row failed to settle the matter, as it reads the shipped file. A match
    // overrides eeChange as well as eeInconnu; Auteur, Poste and Le keep what the row gave.
    if (e.Etat != eeConforme && EstTexteLivre(fichier, lus)) {
        e.Etat = eeConforme;
        e.Nature = QStringLiteral("LIVRE");
    }
    return e;
}

QString TexteEmpreinte(const TxEmpreinteModele& e, const QString& libelle)
{
    if (e.Utilisable())
        return {};
    // A factory copy prints nothing itself: it is what the program follows.
    if (EstOrigine(e.Chemin.section(u'/', 0, 0))) {
        const QString suite = Traduire(QStringLiteral("elle ne sert plus tant qu'un administrateur ne l'a pas acceptée dans "
                                                      "le concepteur."));
        if (e.Etat == eeInconnu)
            return Format(Traduire(QStringLiteral("La copie d'usine « %s » (%s) n'a été ni écrite par le programme ni "
                                                  "acceptée par un administrateur : %s")),
                          {libelle, e.Chemin, suite});
        return Format(Traduire(QStringLiteral("La copie d'usine « %s » (%s) a été changée hors du programme : son fichier "
                                              "n'est plus celui que %s ; %s")),
                      {libelle, e.Chemin, OrigineEmpreinte(e), suite});
    }
    const QString suite = Traduire(QStringLiteral("il ne s'imprime plus tant qu'un administrateur ne l'a pas accepté dans le "
                                                  "concepteur."));
    if (e.Etat == eeInconnu)
        return Format(Traduire(QStringLiteral("Le paramétrage « %s » (%s) n'a été ni écrit par le programme ni accepté par un "
                                              "administrateur : %s")),
                      {libelle, e.Chemin, suite});
    return Format(Traduire(QStringLiteral("Le paramétrage « %s » (%s) a été changé hors du programme : son fichier n'est plus "
                                          "celui que %s ; %s")),
                  {libelle, e.Chemin, OrigineEmpreinte(e), suite});
}

void ExigerModeleUtilisable(const QString& fichier, const QByteArray* octets)
{
    // A file that is not followed passes, since eeHorsSuivi counts as usable.
    const TxEmpreinteModele e = EmpreinteModele(fichier, octets);
    if (!e.Utilisable())
        throw ExModeleRefuse(TxPhrase::DuProgramme(TexteEmpreinte(e, Libelle(fichier))));
}

// The fingerprint comes from octets, not from the file once written: ecrire must put exactly these
// bytes on disk, or the next check finds eeChange.
void EcrireAvecEmpreinte(const QString& fichier, const QByteArray& octets, const std::function<void()>& ecrire)
{
    TxConnexion* c = ConnexionSuivie();
    const QString chemin = c ? CheminSuivi(fichier) : QString();
    if (chemin.isEmpty()) {
        ecrire();
        return;
    }
    // The folder as it was before this write, when this is the first one.
    ReleverSiPremiereFois(*c);
    // The record goes first: if it fails, ecrire is not run and the old file keeps its old
    // fingerprint.
    c->DansTransaction([&] {
        Inscrire(*c, chemin, octets, QStringLiteral("ENREGISTRE"));
        ecrire();
    });
}

// de[i] goes to vers[i]; lists of different lengths change nothing. Only the records move here,
// not the files.
void DeplacerEmpreintes(const QStringList& de, const QStringList& vers)
{
    TxConnexion* c = ConnexionSuivie();
    if (!c || de.size() != vers.size() || de.isEmpty())
        return;
    ReleverSiPremiereFois(*c);
    c->DansTransaction([&] {
        // Out of the way first: a swap of two names never meets itself.
        QVector<std::pair<qint64, QString>> arrivees;
        for (qsizetype i = 0; i < de.size(); ++i) {
            const QString source = CheminSuivi(de[i]);
            const QString cible = CheminSuivi(vers[i]);
            if (source.isEmpty())
                continue;
            const qint64 id = c->ScalaireInt64(QStringLiteral("SELECT ID_EMPREINTE FROM EDITIONS_EMPREINTES WHERE CHEMIN_CLE = ?"),
                                               {Cle(source)}, 0);
            if (id <= 0)
                continue;
            // For a swap of A and B with rows 5 and 7, the keys become ~5 and ~7, the deletion
            // below finds nothing under A or B, then 5 takes B and 7 takes A. A followed place
            // contains a slash, so ~5 cannot equal one.
            c->Executer(QStringLiteral("UPDATE EDITIONS_EMPREINTES SET CHEMIN_CLE = '~' || ID_EMPREINTE WHERE ID_EMPREINTE = ?"),
                        {id});
            if (cible.isEmpty())
                c->Executer(QStringLiteral("DELETE FROM EDITIONS_EMPREINTES WHERE ID_EMPREINTE = ?"), {id});
            else
                arrivees.push_back({id, cible});
        }
        // Done for a source without a record as well: otherwise the file that arrives would be
        // judged by the row of the one it replaced.
        for (qsizetype i = 0; i < vers.size(); ++i) {
            const QString cible = CheminSuivi(vers[i]);
            if (!cible.isEmpty())
                c->Executer(QStringLiteral("DELETE FROM EDITIONS_EMPREINTES WHERE CHEMIN_CLE = ?"), {Cle(cible)});
        }
        // The fingerprint stays as recorded, so a file whose content changes with its name also
        // needs EcrireAvecEmpreinte.
        for (const auto& [id, cible] : arrivees)
            c->Executer(QStringLiteral("UPDATE EDITIONS_EMPREINTES SET CHEMIN = ?, CHEMIN_CLE = ? WHERE ID_EMPREINTE = ?"),
                        {cible, Cle(cible), id});
    });
}

void RetirerEmpreinte(const QString& fichier)
{
    TxConnexion* c = ConnexionSuivie();
    const QString chemin = c ? CheminSuivi(fichier) : QString();
    if (chemin.isEmpty())
        return;
    c->DansTransaction(
        [&] { c->Executer(QStringLiteral("DELETE FROM EDITIONS_EMPREINTES WHERE CHEMIN_CLE = ?"), {Cle(chemin)}); });
}

void AccepterModele(const QString& fichier)
{
    if (!Session().A(QStringLiteral("ADMIN.EDITIONS"), dModifier))
        throw ExReport(TxPhrase::DuProgramme(
            Traduire(QStringLiteral("Accepter un paramétrage changé hors du programme demande le droit de modifier les "
                                    "paramétrages d'édition."))));
    TxConnexion* c = ConnexionSuivie();
    const QString chemin = c ? CheminSuivi(fichier) : QString();
    if (chemin.isEmpty())
        return;
    // Read once: the record is that of these bytes, and a later change to the file shows as
    // eeChange.
    const QByteArray octets = LireOctets(fichier);
    // The right as the dossier holds it now, checked by the write itself.
    const TxDroitNomme droit(QStringLiteral("ADMIN.EDITIONS"), dModifier);
    ReleverSiPremiereFois(*c);
    // Comes after the survey, which would otherwise rewrite ACCEPTE as RELEVE.
    c->DansTransaction([&] { Inscrire(*c, chemin, octets, QStringLiteral("ACCEPTE")); });
}

} // namespace zov::report
