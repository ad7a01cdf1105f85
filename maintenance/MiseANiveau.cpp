/*
 * Brings a dossier's database up to the program's level by running the scripts named in a list
 * file of the "db" folder. Each listed step has a guard query that tells whether the dossier
 * already has it; a step without a guard is run again at each upgrade. MettreANiveau is the whole
 * path: check, missing steps, upgrade mark, backup, then Appliquer. The scripts run on a
 * connection of their own, while the journal rows and the recorded level are written on the
 * caller's. The recorded level also tells when a dossier is ahead of this program or behind it.
 */
#include "maintenance/MiseANiveau.h"
#include "core/DroitsEnVigueur.h"
#include "core/CacheConnexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Versions.h"
#include "maintenance/Entretien.h"
#include "maintenance/NiveauDossier.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/Compteurs.h"
#include "platform/rtl/FichiersPartages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace zov {

namespace {

const QLatin1String NomListe("mise-a-niveau.txt");

// The optional connection of the public methods: null means the current one.
TxConnexion& Cx(TxConnexion* c) { return c ? *c : ConnexionCourante(); }

// Names the file where it was looked for.
QString MessageListeAbsente()
{
    return Format(Traduire(QStringLiteral("Les scripts de mise à niveau (%s) ne sont pas avec le logiciel.")),
                  {QDir(TxConnexion::DossierFichiers()).filePath(QStringLiteral("db/")) + NomListe});
}

// The connection's own open transaction ends before a script changes the schema.
void ValiderOuverte(TxConnexion& c)
{
    // Committed, not rolled back, so the caller's pending work is kept. When DansUneTransaction
    // answers true, the transaction is left to the code that opened it.
    if (c.EstOuverte() && c.EnTransaction() && !c.DansUneTransaction())
        c.Transaction().Valider();
}

// Rows of each audited table this attachment wrote, from its statistics.
QVector<TxEcritureTable> LireEcritures(fb::Attachement& att)
{
    QVector<TxEcritureTable> r;
    try {
        // Most scripts only change the schema: no monitoring snapshot for them.
        if (!fb::EcritDesTablesUtilisateur(att))
            return r;
    } catch (...) {
        // The engine's counters unread: the monitoring tables tell.
    }
    try {
        // Firebird freezes the monitoring tables at their first reading in a transaction, so each
        // reading takes a new transaction to see the latest script's rows.
        fb::Transaction t(att, true);
        t.Demarrer();
        // Firebird 3 shortens a trigger's name past 31 bytes: the audit trigger
        // is found by its table and its prefix, never by table name + prefix.
        fb::Instruction q(t, QStringLiteral(
                                 "SELECT TRIM(TS.MON$TABLE_NAME), RS.MON$RECORD_INSERTS, RS.MON$RECORD_UPDATES, "
                                 "RS.MON$RECORD_DELETES FROM MON$TABLE_STATS TS "
                                 "JOIN MON$RECORD_STATS RS ON RS.MON$STAT_ID = TS.MON$RECORD_STAT_ID "
                                 "WHERE TS.MON$STAT_GROUP = 1 "
                                 "AND TS.MON$STAT_ID = (SELECT A.MON$STAT_ID FROM MON$ATTACHMENTS A "
                                 "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
                                 "AND RS.MON$RECORD_INSERTS + RS.MON$RECORD_UPDATES + RS.MON$RECORD_DELETES > 0 "
                                 "AND EXISTS (SELECT 1 FROM RDB$TRIGGERS G WHERE G.RDB$RELATION_NAME = TS.MON$TABLE_NAME "
                                 "AND G.RDB$TRIGGER_NAME STARTING WITH 'TR_AUD_') "
                                 "ORDER BY 1"));
        q.Executer();
        while (q.Suivante()) {
            TxEcritureTable e;
            e.Table = q[0].Texte();
            e.Creees = q[1].Entier64();
            e.Modifiees = q[2].Entier64();
            e.Supprimees = q[3].Entier64();
            r << e;
        }
        q.Fermer();
        t.Valider();
    } catch (...) {
        // A reading that broke off midway gives no rows at all, and its failure stays here:
        // missing counts do not stop an upgrade.
        r.clear();
    }
    return r;
}

QString Compte(qint64 n) { return FormaterDecimales(double(n), 0); }

// What one attachment wrote, script after script: each script's own rows,
// the attachment's counts since it attached less those of the scripts
// before it. A script that wrote nothing reads no monitoring snapshot.
class TxEcrituresEtapes {
public:
    // The starting total is read here, so the object must be built before the first script runs.
    // Total() uses FAtt, which is set first because it is declared first.
    explicit TxEcrituresEtapes(fb::Attachement& att) : FAtt(att), FTotal(Total()) {}

    QVector<TxEcritureTable> DepuisPrecedente()
    {
        // The cheap total is compared first, and the detail is read only when it moved. A total of
        // -1 (unread) never counts as "nothing written".
        const qint64 total = Total();
        if (total >= 0 && total == FTotal)
            return {};
        FTotal = total;
        QVector<TxEcritureTable> r;
        for (TxEcritureTable e : LireEcritures(FAtt)) {
            const TxEcritureTable avant = FVues.value(e.Table);
            // The attachment's running count is stored before the subtraction changes the copy.
            // With 10 rows created after the first script and 14 after the second, the second is
            // credited with 4 and the next one is measured from 14.
            FVues.insert(e.Table, e);
            e.Creees -= avant.Creees;
            e.Modifiees -= avant.Modifiees;
            e.Supprimees -= avant.Supprimees;
            if (e.Creees + e.Modifiees + e.Supprimees > 0)
                r << e;
        }
        return r;
    }

private:
    qint64 Total() const
    {
        try {
            return fb::EcrituresTablesUtilisateur(FAtt);
        } catch (...) {
            return -1; // unread: the monitoring tables tell
        }
    }

    // Held by reference: the attachment must outlive this object.
    fb::Attachement& FAtt;
    qint64 FTotal = -1;
    // By table name, the counts since the attachment began, as last read.
    QHash<QString, TxEcritureTable> FVues;
};

// One script on the steps' attachment; its rows journaled on the caller's connection.
void ExecuterEtape(const QString& chemin, TxConnexion& c, TxConnexion& propre, TxEcrituresEtapes& ecritures)
{
    const QString fichier = QFileInfo(chemin).fileName();
    // Read before anything is committed or run, so a missing script changes nothing.
    const QString texte = LireScript(QFileInfo(chemin).absolutePath(), fichier);
    // An open transaction on the caller's connection could hold the very tables that the script
    // alters.
    ValiderOuverte(c);
    try {
        ExecuterCommandesScript(propre.Attachement(), texte);
    } catch (const std::exception& e) {
        // The engine's own words: a script's fault is the developer's to read.
        const QString message = MessageDe(e);
        // The failed script may have changed part of the schema already, so what was cached for
        // this connection is forgotten on this path too.
        TxCacheConnexionBase::OublierConnexion(&propre);
        throw EZov(Format(Traduire(QStringLiteral("Le script %s a échoué : %s")), {fichier, message}));
    }
    // Counted before the journal is written. The journal rows go through the other connection and
    // so never enter these counts.
    const QVector<TxEcritureTable> ecrites = ecritures.DepuisPrecedente();
    TxCacheConnexionBase::OublierConnexion(&propre);
    JournaliserEcritures(fichier, ecrites, &c);
}

} // namespace

// ---------------------------------------------------------------------------
// The list format and its rules

bool TxEtapeMiseANiveau::Rejouable() const { return Rogner(Garde).isEmpty(); }

// The list may write "db/12_x.sql", but the scripts' folder already ends in "db/": the prefix
// goes, or it would appear twice in the path.
QString TxEtapeMiseANiveau::Fichier() const
{
    QString f = Rogner(Script);
    if (f.startsWith(QLatin1String("db/")))
        f.remove(0, 3);
    return f;
}

QVector<TxEtapeMiseANiveau> LireListeEtapes(const QString& texte)
{
    QVector<TxEtapeMiseANiveau> etapes;
    for (const QString& brute : texte.split(u'\n')) {
        const QString ligne = Rogner(brute);
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        // The fields are script, guard, expected value and label. As "|" separates them, a guard
        // cannot hold SQL's "||". value() gives an empty string for a field left out, so a line
        // with the script alone is a replayable step without a label.
        const QStringList champs = ligne.split(u'|');
        TxEtapeMiseANiveau e;
        e.Script = Rogner(champs.value(0));
        if (e.Script.isEmpty())
            continue;
        e.Garde = Rogner(champs.value(1));
        e.Attendu = Rogner(champs.value(2));
        e.Libelle = Rogner(champs.value(3));
        etapes << e;
    }
    return etapes;
}

QString LireFichierUtf8(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw EZov(Format(Traduire(QStringLiteral("Le fichier %s ne se lit pas : %s")), {chemin, f.errorString()}));
    QByteArray d = f.readAll();
    // readAll returns what it could read even when it fails midway; without this test a truncated
    // script would be run as if whole.
    if (f.error() != QFileDevice::NoError)
        throw EZov(Format(Traduire(QStringLiteral("Le fichier %s ne se lit pas : %s")), {chemin, f.errorString()}));
    // The byte order mark goes before decoding, so that the first line starts with its own first
    // character.
    if (d.startsWith("\xEF\xBB\xBF"))
        d.remove(0, 3);
    return QString::fromUtf8(d);
}

// The level is the number that opens the file's name, with either kind of slash before it:
// "db/012_clients.sql" gives 12. A name without leading digits, or with a number too large for an
// int, gives 0.
int32_t NiveauDuScript(const QString& script)
{
    QString nom = script;
    nom.replace(u'/', u'\\');
    nom = nom.mid(nom.lastIndexOf(u'\\') + 1);
    qsizetype n = 0;
    while (n < nom.size() && nom[n] >= u'0' && nom[n] <= u'9')
        ++n;
    bool ok = false;
    const int32_t niveau = nom.left(n).toInt(&ok);
    return ok ? niveau : 0;
}

// The highest level among the guarded steps. Replayable ones do not count, since nothing records
// whether they ran: guarded scripts 10 and 12 with a replayable 90 give 12.
int32_t NiveauDesEtapes(const QVector<TxEtapeMiseANiveau>& etapes)
{
    int32_t n = 0;
    for (const TxEtapeMiseANiveau& e : etapes)
        if (!e.Rejouable())
            n = std::max(n, NiveauDuScript(e.Script));
    return n;
}

// With ">0" expected, 3 is satisfied and 0 is not; with "1" expected, only 1 is. An empty expected
// value is no number either, so a guarded step that lacks one stays missing.
bool GardeSatisfaite(qint64 valeur, const QString& attendu)
{
    const QString a = Rogner(attendu);
    if (a == QLatin1String(">0"))
        return valeur > 0;
    // An expected value that is no number never matches, whatever the guard says.
    bool ok = false;
    const qint64 n = a.toLongLong(&ok);
    return ok && valeur == n;
}

QString LireScript(const QString& dossier, const QString& fichier)
{
    const QString chemin = QDir(dossier).filePath(fichier);
    // Tested apart from the reading, so that an absent script gets its own message with the file's
    // name alone.
    if (!QFileInfo(chemin).isFile())
        throw EZov(Format(Traduire(QStringLiteral("Le script %s manque à côté du logiciel.")), {QFileInfo(fichier).fileName()}));
    return LireFichierUtf8(chemin);
}

void ExecuterCommandesScript(fb::Attachement& att, const QString& texte, int* ligneEchec)
{
    // A USER_TRANSACTION variable disappears with its transaction in Firebird, so the mark is
    // given as a function to apply to a transaction, not set once for the attachment.
    const auto marquer = [&att](fb::Transaction& t) {
        att.PoserContexte(t, QStringLiteral("USER_TRANSACTION"), QStringLiteral("ZOV_AUDIT_LOT"),
                          QStringLiteral("MISE_A_NIVEAU"));
    };
    // The commands are passed one at a time so that a failure can be tied to its line. ligneEchec
    // is written only then, and the exception goes on unchanged; the commands after it are not
    // run.
    for (const fb::CommandeScript& c : fb::DecouperScript(texte)) {
        try {
            fb::ExecuterScript(att, {c}, marquer);
        } catch (...) {
            if (ligneEchec)
                *ligneEchec = c.Ligne;
            throw;
        }
    }
}

// ---------------------------------------------------------------------------
// The upgrade

QString TxMiseANiveau::RepertoireScripts()
{
    // Among the program's files only: never the current directory nor the
    // source tree, which a program started elsewhere must not read.
    const QString c = QDir(TxConnexion::DossierFichiers()).filePath(QStringLiteral("db"));
    // The folder counts only when the list is in it. The result ends with a slash because the
    // callers append file names directly.
    if (QFileInfo(QDir(c).filePath(NomListe)).isFile())
        return QDir::cleanPath(c) + u'/';
    return {};
}

bool TxMiseANiveau::ScriptsPresents() { return !RepertoireScripts().isEmpty(); }

QVector<TxEtapeMiseANiveau> TxMiseANiveau::LireEtapes()
{
    const QString dossier = RepertoireScripts();
    if (dossier.isEmpty())
        throw EZov(MessageListeAbsente());
    return LireListeEtapes(LireFichierUtf8(dossier + NomListe));
}

bool TxMiseANiveau::EtapeAppliquee(const TxEtapeMiseANiveau& etape, TxConnexion* connexion)
{
    qint64 valeur = -1;
    try {
        // Meant for guarded steps: a replayable one has no query to run.
        valeur = Cx(connexion).ScalaireInt64(Rogner(etape.Garde), {}, -1);
    } catch (const std::exception& e) {
        QString objet;
        // The guard itself may name a table or column that the step would create. That error means
        // "not applied"; another one is passed on, since it says nothing about the step.
        if (TxConnexion::EstDossierEnRetard(e, objet))
            return false;
        throw;
    }
    return GardeSatisfaite(valeur, etape.Attendu);
}

// Keeps the order of the list. Replayable steps are left out, so an empty result does not mean
// that Appliquer would run nothing.
QVector<TxEtapeMiseANiveau> TxMiseANiveau::EtapesManquantes(TxConnexion* connexion)
{
    QVector<TxEtapeMiseANiveau> r;
    for (const TxEtapeMiseANiveau& e : LireEtapes())
        if (!e.Rejouable() && !EtapeAppliquee(e, connexion))
            r << e;
    return r;
}

// The configured dossier with the connection's path, or one made up from the connection when none
// matches or the configuration cannot be read.
TxDossier TxMiseANiveau::DossierCourant(TxConnexion* connexion)
{
    const TxParamsConnexion& p = Cx(connexion).Params();
    const QString chemin = Rogner(p.Chemin);
    try {
        // A Linux path names one file only in its own case.
        for (const TxDossier& d : TxConnexion::Dossiers())
            if (Rogner(d.Chemin) == chemin)
                return d;
    } catch (...) {
        // No readable configuration: the connection alone describes the dossier.
    }
    TxDossier d;
    // completeBaseName drops only the last suffix: "ventes.sud.fdb" gives the code "ventes.sud".
    d.Code = QFileInfo(chemin).completeBaseName();
    d.Nom = d.Code;
    d.Chemin = p.Chemin;
    d.Serveur = p.Serveur;
    d.Port = p.Port;
    d.ParDefaut = true;
    return d;
}

int32_t TxMiseANiveau::NiveauScripts() { return NiveauDesEtapes(LireEtapes()); }

int32_t TxMiseANiveau::NiveauDossier(TxConnexion* connexion)
{
    return LireNiveauDossier(Cx(connexion));
}

QString TxMiseANiveau::VersionDossier(TxConnexion* connexion) { return LireVersionDossier(Cx(connexion)); }

void TxMiseANiveau::EnregistrerNiveau(TxConnexion* connexion)
{
    // The upgrade writes for no person: its rows are the dossier's own.
    const TxEcritureSansCompte miseANiveau("MISE_A_NIVEAU");
    TxConnexion& c = Cx(connexion);
    const int32_t n = NiveauScripts();
    const int32_t avant = NiveauDossier(&c);
    // The recorded level never goes down: an older program leaves a dossier at 45 alone when its
    // own scripts stop at 42. An equal level goes on, for the version below.
    if (n <= 0 || n < avant)
        return;
    const QString programme = QString::fromLatin1(VersionProgramme);
    // At an equal level the recorded version is replaced only when it is not newer than this
    // program's; a higher level always brings its version along.
    const bool version = n > avant || ComparerVersions(VersionDossier(&c), programme) <= 0;
    // One transaction for both, so that the level and the version cannot be left out of step.
    c.DansTransaction([&] {
        EcrireNiveauDossier(c, n);
        if (version)
            EcrireVersionDossier(c, programme);
    });
}

bool TxMiseANiveau::NiveauEnRetard(TxConnexion* connexion)
{
    TxConnexion& c = Cx(connexion);
    // Ordered by cost: the guards are queried only once the recorded level is known to be lower. A
    // dossier at 40 for scripts at 42, with each guard satisfied, gives true; with one step
    // missing it needs a real upgrade and gives false.
    return c.EstOuverte() && NiveauDossier(&c) < NiveauScripts() && EtapesManquantes(&c).isEmpty();
}

QString TxMiseANiveau::QuestionNiveau(int32_t dossier, int32_t scripts)
{
    return Format(Traduire(QStringLiteral("Ce dossier a toutes les étapes de cette version, mais une version précédente l'a "
                                          "laissé au niveau %d : les postes restés à cette version l'ouvriraient encore. Le "
                                          "mettre au niveau %d de cette version maintenant ? Une sauvegarde est faite d'abord.")),
                  {dossier, scripts});
}

void TxMiseANiveau::RendreAuGroupe(const TxDossier& dossier)
{
    // A server's files are its own; a path this workstation does not see is left.
    if (!Rogner(dossier.Serveur).isEmpty())
        return;
    const QFileInfo base(Rogner(dossier.Chemin));
    if (!base.isFile())
        return;
    const QString repertoire = base.absolutePath();
    DonnerDossierAuGroupe(repertoire);
    const QDir d(repertoire);
    // Links are left out, so that a file elsewhere does not change hands through one placed in
    // this folder.
    for (const QString& nom : d.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        DonnerAuGroupe(d.filePath(nom));
    try {
        const QString sauvegardes = TxSauvegardes::Repertoire();
        if (!sauvegardes.isEmpty() && QFileInfo(sauvegardes).isDir()) {
            DonnerDossierAuGroupe(sauvegardes);
            // The backup folder may serve several dossiers: only the files under this dossier's
            // code are given back, whatever the case of the code.
            for (const TxSauvegardeInfo& s : TxSauvegardes::Lister())
                if (s.CodeDossier.compare(dossier.Code, Qt::CaseInsensitive) == 0)
                    DonnerAuGroupe(s.Fichier);
        }
    } catch (...) {
        // No backup folder to give back.
    }
}

// True only when the dossier's level is known and above that of the scripts: 45 against 42 gives
// true and fills the message, 42 against 42 gives false. When something cannot be read the answer
// is false and the message stays empty, so doubt does not block the opening.
bool TxMiseANiveau::DossierPlusRecent(QString& message, TxConnexion* connexion)
{
    message.clear();
    TxConnexion& c = Cx(connexion);
    if (!c.EstOuverte())
        return false;
    int32_t dossier = 0;
    int32_t scripts = 0;
    QString version;
    try {
        dossier = NiveauDossier(&c);
        if (dossier <= 0)
            return false;
        scripts = NiveauScripts();
        version = VersionDossier(&c);
    } catch (...) {
        return false;
    }
    // A list without levels knows nothing to compare with.
    if (scripts <= 0 || scripts >= dossier)
        return false;
    message = Format(Traduire(QStringLiteral("Ce dossier a été mis à niveau par Zov Rorade %s (niveau %d) ; ce poste fait tourner "
                                             "la version %s (niveau %d), qui ne sait pas lire cette base. Installez la version à "
                                             "jour sur ce poste.")),
                     {version.isEmpty() ? QStringLiteral("?") : VersionAffichable(version), dossier,
                      VersionAffichable(QString::fromLatin1(VersionProgramme)), scripts});
    return true;
}

QString TxMiseANiveau::QuestionMiseANiveau(const QVector<TxEtapeMiseANiveau>& manquantes, const QString& objetManquant)
{
    // No guarded step is missing, yet an object was not found: the question names that object, as
    // there is no list to show.
    if (manquantes.isEmpty())
        return Format(Traduire(QStringLiteral("Ce dossier n'est pas au niveau de cette version : sa base n'a pas encore %s. "
                                              "Le mettre à niveau maintenant ? Une sauvegarde est faite d'abord.")),
                      {objetManquant});
    const QString puce = QStringLiteral("   \u2022  ");
    const QString fin = QStringLiteral("\r\n");
    QString liste;
    // Up to 12 steps are all shown; from 13 on, 10 are shown and the rest counted. 13 steps thus
    // end with "… et 3 autres", and the closing line always stands for at least three.
    const qsizetype montres = manquantes.size() > 12 ? 10 : manquantes.size();
    for (qsizetype i = 0; i < montres; ++i)
        liste += puce + manquantes[i].Libelle + fin;
    if (montres < manquantes.size())
        liste += puce + Format(Traduire(QStringLiteral("… et %d autres")), {int(manquantes.size() - montres)}) + fin;
    return Traduire(QStringLiteral("Ce dossier n'est pas au niveau de cette version. Sa base n'a pas encore :")) + fin + liste +
           fin + Traduire(QStringLiteral("Le mettre à niveau maintenant ? Une sauvegarde est faite d'abord."));
}

QString TxMiseANiveau::ResumeJournal(const QString& journal)
{
    // The backup line is recognised by the fixed start of the sentence that MettreANiveau writes.
    // Both must translate the same source text, or the line is no longer found here.
    QString prefixe = Traduire(QStringLiteral("Sauvegarde faite : %s"));
    const qsizetype p = prefixe.indexOf(QLatin1String("%s"));
    if (p >= 0)
        prefixe = prefixe.left(p);
    QString derniere;
    QString sauvegarde;
    for (const QString& brute : journal.split(u'\n')) {
        const QString l = brute.trimmed();
        if (l.isEmpty())
            continue;
        derniere = l;
        if (l.startsWith(prefixe, Qt::CaseInsensitive))
            sauvegarde = l;
    }
    // The last line comes first, as the outcome, then the backup. When the upgrade stopped right
    // after the backup the two are the same line, shown once.
    if (!sauvegarde.isEmpty() && sauvegarde != derniere)
        return derniere + QStringLiteral("\r\n") + sauvegarde;
    return derniere;
}

int32_t TxMiseANiveau::MettreANiveau(bool avecSauvegarde, const TxJournalMiseANiveau& journal,
                                     const TxJournalMiseANiveau& progres, TxConnexion* connexion,
                                     const TxParamsConnexion* parametres, bool verifie)
{
    const TxEcritureSansCompte miseANiveau("MISE_A_NIVEAU");
    TxConnexion& c = Cx(connexion);
    // Nothing changes a dossier the engine has not read whole: a damaged one
    // is refused before the first step.
    if (!verifie)
        TxEntretien::VerifierAvantChangement(DossierCourant(&c), parametres ? *parametres : c.Params());
    // Worked out before the upgrade mark is set, so a guard that fails with an unexpected error
    // leaves no mark behind.
    const QVector<TxEtapeMiseANiveau> manquantes = EtapesManquantes(&c);
    RendreAuGroupe(DossierCourant(&c));
    MarquerMiseANiveau(true, &c);
    try {
        if (avecSauvegarde) {
            const QString annonce = Traduire(QStringLiteral("Sauvegarde du dossier avant la mise à niveau…"));
            if (journal)
                journal(annonce);
            if (progres)
                progres(annonce);
            // Before the first script: if the backup raises, nothing has been applied, and the
            // catch below removes the mark.
            const QString fichier = TxSauvegardes::Sauvegarder(DossierCourant(&c));
            if (journal)
                journal(Format(Traduire(QStringLiteral("Sauvegarde faite : %s")), {fichier}));
        }
        Appliquer(manquantes, journal, progres, &c, parametres);
    } catch (...) {
        // The mark must come off on failure too, before the exception goes on; Appliquer and the
        // backup both reach this point.
        MarquerMiseANiveau(false, &c);
        throw;
    }
    MarquerMiseANiveau(false, &c);
    // Counts the guarded steps that were missing. The replayable ones also ran but are not
    // included, so 0 does not mean that no script was run.
    return int32_t(manquantes.size());
}

void TxMiseANiveau::Appliquer(const QVector<TxEtapeMiseANiveau>& manquantes, const TxJournalMiseANiveau& journal,
                              const TxJournalMiseANiveau& progres, TxConnexion* connexion,
                              const TxParamsConnexion* parametres)
{
    // The upgrade writes for no person: its rows are the dossier's own.
    const TxEcritureSansCompte miseANiveau("MISE_A_NIVEAU");
    TxConnexion& c = Cx(connexion);
    const QString dossier = RepertoireScripts();
    if (dossier.isEmpty())
        throw EZov(MessageListeAbsente());
    // A text here is a reason to wait, raised as the error before any script is run.
    const QString attente = AttenteMiseANiveau(QString::fromLatin1(VersionProgramme), &c);
    if (!attente.isEmpty())
        throw EZov(attente);

    // Chooses from the full list instead of walking `manquantes`, so that replayable steps keep
    // their place among the guarded ones. With 10, 11, 12 and a replayable 90 listed, and 11 and
    // 12 missing, the run is 11, 12, 90.
    const auto aLancer = [&](const TxEtapeMiseANiveau& e) {
        if (e.Rejouable())
            return true;
        for (const TxEtapeMiseANiveau& m : manquantes)
            if (m.Script.compare(e.Script, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    int total = 0;
    // Counted ahead, with the same test as the run, so the progress can say "1 sur 3" from the
    // first step.
    for (const TxEtapeMiseANiveau& e : LireEtapes())
        if (aLancer(e))
            ++total;

    int k = 0;
    // Guarded steps only, for the closing sentence; k counts each script run. In the example above
    // k ends at 3 and this at 2.
    int appliques = 0;
    // Whatever the connection's caches read may be gone or changed now.
    struct Oubli {
        TxConnexion& C;
        // In a destructor, so the caches are dropped also when a script raises.
        ~Oubli() { TxCacheConnexionBase::OublierConnexion(&C); }
    } oubli{c};
    // Every step on one attachment of its own, as the model's build runs
    // them: an attachment a step costs its attaching and detaching, and the
    // scripts ran a third slower (measured on the whole list). The caller's
    // stays open beside: the engine keeps the database open meanwhile.
    TxConnexion propre;
    // Given parameters replace those of the caller's connection for running the scripts; they must
    // lead to the same dossier, since the journal and the level are written through the caller's.
    propre.Ouvrir(parametres ? *parametres : c.Params());
    struct OubliPropre {
        TxConnexion& C;
        // Declared after `propre`, so destroyed before it: the connection still exists when its
        // caches are forgotten.
        ~OubliPropre() { TxCacheConnexionBase::OublierConnexion(&C); }
    } oubliPropre{propre};
    // One counter for the whole run, built before the first step: it takes each script's share out
    // of the attachment's growing totals.
    TxEcrituresEtapes ecritures(propre.Attachement());
    for (const TxEtapeMiseANiveau& e : LireEtapes()) {
        if (!aLancer(e))
            continue;
        ++k;
        if (progres)
            progres(Format(Traduire(QStringLiteral("Étape %d sur %d : %s")), {k, total, e.Libelle}));
        if (e.Rejouable()) {
            if (journal)
                journal(Format(Traduire(QStringLiteral("%s (%s) : appliqué, sans effet s'il l'était déjà")), {e.Script, e.Libelle}));
        } else {
            if (journal)
                journal(Format(Traduire(QStringLiteral("%s (%s) : appliqué")), {e.Script, e.Libelle}));
            ++appliques;
        }
        // A failing script raises from here: the later steps are not run and the level below is
        // not recorded, so the next upgrade tests the guards again and resumes with what is still
        // missing.
        ExecuterEtape(dossier + e.Fichier(), c, propre, ecritures);
    }
    try {
        EnregistrerNiveau(&c);
    } catch (...) {
        // The level is written again by the next upgrade.
    }
    if (journal)
        journal(Denombrer(appliques,
                          QStringLiteral("%d script manquant appliqué, les rejouables repassés : le dossier est au niveau."),
                          QStringLiteral("%d scripts manquants appliqués, les rejouables repassés : le dossier est au niveau.")));
}

void TxMiseANiveau::ExecuterScript(const QString& chemin, TxConnexion* connexion, const TxParamsConnexion* parametres)
{
    // The upgrade writes for no person: its rows are the dossier's own.
    const TxEcritureSansCompte miseANiveau("MISE_A_NIVEAU");
    TxConnexion& c = Cx(connexion);
    // Done before the second connection opens; ExecuterEtape repeats it for each script.
    ValiderOuverte(c);
    TxConnexion propre;
    propre.Ouvrir(parametres ? *parametres : c.Params());
    // Runs one script as a step of an upgrade would, with its rows journaled, but with no guard,
    // backup or recorded level: those belong to MettreANiveau and Appliquer.
    TxEcrituresEtapes ecritures(propre.Attachement());
    ExecuterEtape(chemin, c, propre, ecritures);
}

void JournaliserEcritures(const QString& fichier, const QVector<TxEcritureTable>& ecritures, TxConnexion* connexion)
{
    if (ecritures.isEmpty())
        return;
    try {
        TxConnexion& c = Cx(connexion);
        // The lines of one script share a transaction: they are journaled together or not at all.
        c.DansTransaction([&] {
            for (const TxEcritureTable& e : ecritures) {
                const qint64 n = e.Creees + e.Modifiees + e.Supprimees;
                // The journal takes a 32-bit count, so a larger one is held at the maximum instead
                // of wrapping to a wrong or negative number. The sentence itself still shows the
                // full figures.
                const int32_t lignes = int32_t(std::min<qint64>(n, std::numeric_limits<int32_t>::max()));
                // The count only picks the form, so a count past 32 bits stays plural.
                const auto accorde = [](qint64 k, const QString& singulier, const QString& pluriel) {
                    // 5000000000 is brought down to 2 to choose the plural, while Compte(k) prints
                    // the real count.
                    return Format(TraduirePluriel(singulier, pluriel, int32_t(std::clamp<qint64>(k, -2, 2))), {Compte(k)});
                };
                JournaliserLot(e.Table,
                               Format(Traduire(QStringLiteral("Mise à niveau du dossier, %s : %s, %s, %s.")),
                                      {fichier, accorde(e.Creees, QStringLiteral("%s créée"), QStringLiteral("%s créées")),
                                       accorde(e.Modifiees, QStringLiteral("%s modifiée"), QStringLiteral("%s modifiées")),
                                       accorde(e.Supprimees, QStringLiteral("%s supprimée"), QStringLiteral("%s supprimées"))}),
                               lignes, &c);
            }
        });
    } catch (...) {
        // The journal of an upgrade never stops it.
    }
}

// Sorts out an error that a dossier left behind explains. A missing object is expected only while
// the recorded level is below the scripts': at an equal level the upgrade would not bring it, so
// the error is reported as unexpected.
bool ErreurDeRetardPrevue(const std::exception& e)
{
    QString objet;
    if (TxConnexion::EstDossierEnRetard(e, objet)) {
        try {
            // Called without a connection, so the levels compared are those of the current one.
            return TxMiseANiveau::NiveauDossier() < TxMiseANiveau::NiveauScripts();
        } catch (...) {
            // With a level that cannot be read, the missing object alone is taken as a sign of a
            // late dossier.
            return true;
        }
    }
    return TxConnexion::ErreurBasePrevue(e);
}

// Sets the single hook behind SurErreurPrevue, replacing whatever was there;
// RetirerErreurDeRetardPrevue empties it and does not restore an earlier one.
void InstallerErreurDeRetardPrevue() { SurErreurPrevue() = ErreurDeRetardPrevue; }

void RetirerErreurDeRetardPrevue() { SurErreurPrevue() = nullptr; }

} // namespace zov
