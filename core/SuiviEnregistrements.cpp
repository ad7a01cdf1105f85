/*
 * Keeps saves of unknown outcome in a memory list and in an INI file, one section per save, until
 * the database tells whether each row exists. Confier adds to both, Verifier looks up those of the
 * open dossier and takes off each one settled, and Reprendre refills the list from the file after
 * Suspendre has emptied it. TxRechercheEnregistrement does the lookups and calls Verifier back
 * through the callback given to it in Etat. All functions share that single Etat, which has no
 * lock, so they belong on the main thread.
 */
#include "core/SuiviEnregistrements.h"

#include "core/Connexion.h"
#include "core/FichierIni.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/RechercheEnregistrement.h"
#include "core/Reconnexion.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/JournalErreurs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <exception>

namespace zov {

namespace {

struct Etat {
    QVector<TxEnregistrementConfie> Liste;
    QStringList Journal;
    TxRechercheEnregistrement Recherche{[] { TxSuiviEnregistrements::Verifier(); }};
    // While true, EnAttente returns nothing and Verifier leaves at once; Reprendre lifts it.
    bool Suspendu = false;
};

// Never freed: the server's returns it follows end with the program.
Etat& L()
{
    static Etat* e = new Etat;
    return *e;
}

QString Texte(const QString& s) { return s.trimmed(); }

// The object as the file keeps it, and back.
void EcrireObjet(TxFichierIni& f, const QString& section, const TxObjet& o)
{
    // The article is stored as the enum's number, so reordering TxDeterminant would change the
    // meaning of files already written.
    f.Ecrire(section, QStringLiteral("Article"), QString::number(int(o.Determinant())));
    f.Ecrire(section, QStringLiteral("Nom"), o.Nom());
    f.EcrireBooleen(section, QStringLiteral("Feminin"), o.Feminin());
    if (o.Determinant() == TxDeterminant::dFormes)
        f.Ecrire(section, QStringLiteral("ApresDe"), o.ApresDe());
}

TxObjet LireObjet(const TxFichierIni& f, const QString& section)
{
    const QString nom = f.Lire(section, QStringLiteral("Nom"));
    // A section without a name still gives a usable object, the generic noun, so its outcome can
    // be put into a sentence.
    if (nom.isEmpty())
        return TxObjet::L(Traduire(QStringLiteral("enregistrement")));
    switch (f.Lire(section, QStringLiteral("Article")).toInt()) {
    case int(TxDeterminant::dLe): return TxObjet::Le(nom);
    case int(TxDeterminant::dLa): return TxObjet::La(nom);
    case int(TxDeterminant::dElide): return TxObjet::L(nom, f.LireBooleen(section, QStringLiteral("Feminin"), false));
    case int(TxDeterminant::dLes): return TxObjet::Les(nom);
    case int(TxDeterminant::dSans): return TxObjet::Sans(nom);
    // Takes dFormes, the one case that stores ApresDe, and also any number that matches no case
    // above.
    default:
        return TxObjet::Formes(nom, f.Lire(section, QStringLiteral("ApresDe")),
                               f.LireBooleen(section, QStringLiteral("Feminin"), false));
    }
}

// The file, private to the user: it names the records of a dossier.
void Modifier(const std::function<void(TxFichierIni&)>& changement)
{
    const QString chemin = TxSuiviEnregistrements::CheminFichier();
    if (chemin.isEmpty())
        return;
    try {
        const QString dossier = QFileInfo(chemin).absolutePath();
        QDir().mkpath(dossier);
        // The folder, which also holds the error log, is restricted before the file is written
        // into it, since the file gets its own permissions only afterwards.
        QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        TxFichierIni::Modifier(chemin, changement);
        QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const std::exception& e) {
        JournaliserErreur(QStringLiteral("Suivi des enregistrements sans réponse"), MessageDe(e));
    }
}

void Ecrire(const TxEnregistrementConfie& e)
{
    Modifier([&](TxFichierIni& f) {
        // The save's key names its section, which is how Retirer and Reprendre find it again.
        const QString s = e.Attente.Cle;
        f.Ecrire(s, QStringLiteral("Dossier"), e.Dossier);
        f.Ecrire(s, QStringLiteral("Table"), e.Attente.Table);
        f.Ecrire(s, QStringLiteral("Colonne"), e.Attente.ColonneId);
        if (!e.Attente.Ligne.isEmpty())
            f.Ecrire(s, QStringLiteral("Ligne"), e.Attente.Ligne);
        f.EcrireBooleen(s, QStringLiteral("Marque"), e.Attente.Marque);
        f.Ecrire(s, QStringLiteral("Verbe"), QString::number(int(e.Verbe)));
        EcrireObjet(f, s, e.Objet);
        f.Ecrire(s, QStringLiteral("Vue"), e.CleVue);
        f.Ecrire(s, QStringLiteral("Droit"), e.CleDroit);
        // ISODate keeps whole seconds, so a time read back has lost its milliseconds.
        f.Ecrire(s, QStringLiteral("Quand"), e.Quand.toString(Qt::ISODate));
    });
}

TxVerbeEnregistrement VerbeLu(const QString& texte)
{
    bool ok = false;
    const int v = texte.toInt(&ok);
    // Text that is no number, or a number out of range such as -1, falls back to veEnregistre. The
    // upper bound is veCree: a verb added after it would be read as veEnregistre until the bound
    // moves.
    return ok && v >= 0 && v <= int(TxVerbeEnregistrement::veCree) ? TxVerbeEnregistrement(v) : TxVerbeEnregistrement::veEnregistre;
}

QStringList Sections(const TxFichierIni& f)
{
    QStringList r;
    for (const QString& ligne : f.Lignes()) {
        const QString t = ligne.trimmed();
        // For « [K1] », of size 4, mid(1, 2) gives « K1 ».
        if (t.startsWith(u'[') && t.endsWith(u']'))
            r << t.mid(1, t.size() - 2).trimmed();
    }
    return r;
}

// Its section goes whole: the file is written again without it.
void Retirer(const QString& cle)
{
    Modifier([&](TxFichierIni& f) {
        // Rebuilt from sections and their keys alone: a line that belongs to neither is not
        // carried over.
        TxFichierIni reste;
        for (const QString& s : Sections(f)) {
            if (s.compare(cle, Qt::CaseInsensitive) == 0)
                continue;
            for (const QString& k : f.Cles(s))
                reste.Ecrire(s, k, f.Lire(s, k));
        }
        f = reste;
    });
}

bool Connue(const QString& cle)
{
    for (const TxEnregistrementConfie& e : L().Liste)
        if (e.Attente.Cle == cle)
            return true;
    return false;
}

} // namespace

QString TxSuiviEnregistrements::CheminFichier()
{
    const QString journal = CheminJournalErreurs();
    if (journal.isEmpty())
        return {};
    return QFileInfo(journal).absolutePath() + QStringLiteral("/enregistrements-en-attente.ini");
}

// The result is compared as text with what the file holds, so changing its form would leave
// earlier entries unmatched. « LOCALHOST » with « /data//a.fdb » gives « |/data/a.fdb », and «
// Srv1 » gives « srv1|/data/a.fdb »; the path keeps its case.
QString TxSuiviEnregistrements::DossierDe(const TxParamsConnexion& p)
{
    const QString serveur = Texte(p.Serveur).toLower();
    const bool local = serveur.isEmpty() || serveur == QLatin1String("localhost") || serveur == QLatin1String("127.0.0.1");
    return (local ? QString() : serveur) + u'|' + QDir::cleanPath(Texte(p.Chemin));
}

void TxSuiviEnregistrements::Confier(const TxEnregistrementConfie& donne)
{
    // A save without a key cannot be looked up, and a key already followed would be announced
    // twice.
    if (donne.Attente.EstVide() || Connue(donne.Attente.Cle))
        return;
    TxEnregistrementConfie e = donne;
    if (e.Dossier.isEmpty())
        e.Dossier = DossierDe(Connexion().Params());
    if (!e.Quand.isValid())
        e.Quand = QDateTime::currentDateTime();
    // Memory first: if the file cannot be written, this session still follows the save.
    L().Liste << e;
    Ecrire(e);
    L().Recherche.Suivre();
    // The server may already answer (it came back before the window closed).
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { Verifier(); });
}

QVector<TxEnregistrementConfie> TxSuiviEnregistrements::EnAttente()
{
    if (L().Suspendu)
        return {};
    const QString dossier = DossierDe(Connexion().Params());
    QVector<TxEnregistrementConfie> r;
    for (const TxEnregistrementConfie& e : L().Liste)
        if (e.Dossier == dossier)
            r << e;
    return r;
}

void TxSuiviEnregistrements::Verifier()
{
    Etat& l = L();
    if (l.Suspendu || l.Liste.isEmpty() || !Connexion().EstOuverte() || TxReconnexion::Perdue(Connexion()))
        return;
    const QString dossier = DossierDe(Connexion().Params());
    bool reste = false;
    // A copy: what is said may open a window, whose events come back here.
    const QVector<TxEnregistrementConfie> liste = l.Liste;
    for (const TxEnregistrementConfie& e : liste) {
        // Checked again at each turn, as a nested call may have settled this entry since the copy
        // was made.
        if (e.Dossier != dossier || !Connue(e.Attente.Cle))
            continue;
        QString ligne;
        const TxIssueEnregistrement issue = TxRechercheEnregistrement::Chercher(e.Attente, ligne);
        // No verdict yet: the entry stays in memory and in the file for a later pass.
        if (issue == TxIssueEnregistrement::ieInconnue) {
            reste = true;
            continue;
        }
        // Asked before the entry is taken off, so an exception here leaves it in both places.
        const QString numero = issue == TxIssueEnregistrement::ieFait ? TxRechercheEnregistrement::Numero(e.Attente, ligne) : QString();
        // Searched by key, since positions in the live list may no longer match the copy.
        for (int i = 0; i < l.Liste.size(); ++i)
            if (l.Liste[i].Attente.Cle == e.Attente.Cle) {
                l.Liste.removeAt(i);
                break;
            }
        // Taken off the list and the file before anything is announced, so a nested Verifier
        // cannot say it a second time.
        Retirer(e.Attente.Cle);
        TxIssueConfiee r;
        r.Enregistrement = e;
        r.Abouti = issue == TxIssueEnregistrement::ieFait;
        // 0 when the row's key is a code: « 57 » gives 57, « A12 » gives 0 while Ligne keeps « A12
        // ».
        r.Id = ligne.toLongLong();
        r.Ligne = ligne;
        r.Texte = TxRechercheEnregistrement::TexteIssue(e.Objet, r.Abouti, numero, e.Verbe);
        l.Journal << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + r.Texte;
        if (SurIssueConfiee)
            SurIssueConfiee(r);
    }
    // Still being committed by the server: asked again, a while.
    if (reste)
        l.Recherche.Relancer();
}

void TxSuiviEnregistrements::Reprendre()
{
    // Lifted before the early return, so a session with no file to read still follows its own
    // saves.
    L().Suspendu = false;
    const QString chemin = CheminFichier();
    if (chemin.isEmpty() || !TxFichierIni::Existe(chemin) || !Connexion().EstOuverte())
        return;
    const QString dossier = DossierDe(Connexion().Params());
    try {
        // Held for the reading alone: it is released with the try block, before Verifier rewrites
        // the file through Retirer.
        std::lock_guard v(TxFichierIni::VerrouModifications());
        const TxFichierIni f(chemin);
        for (const QString& s : Sections(f)) {
            // Other dossiers' sections stay in the file for their own sessions, and a key already
            // in memory is not added twice.
            if (f.Lire(s, QStringLiteral("Dossier")) != dossier || Connue(s))
                continue;
            TxEnregistrementConfie e;
            // Filled by position: table, id column, key, row, mark. The order must follow the
            // struct's members.
            e.Attente = {f.Lire(s, QStringLiteral("Table")), f.Lire(s, QStringLiteral("Colonne")), s,
                         f.Lire(s, QStringLiteral("Ligne")), f.LireBooleen(s, QStringLiteral("Marque"), false)};
            e.Objet = LireObjet(f, s);
            e.Verbe = VerbeLu(f.Lire(s, QStringLiteral("Verbe")));
            e.CleVue = f.Lire(s, QStringLiteral("Vue"));
            e.CleDroit = f.Lire(s, QStringLiteral("Droit"));
            e.Dossier = dossier;
            e.Quand = QDateTime::fromString(f.Lire(s, QStringLiteral("Quand")), Qt::ISODate);
            // Without the mark, a lookup needs both table and column; a section lacking either is
            // not followed.
            if (e.Attente.Marque || (!e.Attente.Table.isEmpty() && !e.Attente.ColonneId.isEmpty()))
                L().Liste << e;
        }
    } catch (const std::exception& e) {
        // Entries added before the failure stay in the list and are looked up below.
        JournaliserErreur(QStringLiteral("Suivi des enregistrements sans réponse"), MessageDe(e));
    }
    L().Recherche.Suivre();
    L().Suspendu = false;
    L().Recherche.Recommencer();
    Verifier();
}

// The journal is left as it is, so what was already said can still be read after a logout.
void TxSuiviEnregistrements::Suspendre()
{
    // What memory holds is in the file too: the next session takes it back.
    L().Liste.clear();
    L().Suspendu = true;
}

const QStringList& TxSuiviEnregistrements::Journal() { return L().Journal; }

void TxSuiviEnregistrements::Oublier()
{
    Etat& l = L();
    l.Liste.clear();
    l.Journal.clear();
    l.Recherche.Recommencer();
    l.Recherche.Cesser();
    l.Suspendu = false;
    const QString chemin = CheminFichier();
    if (!chemin.isEmpty())
        QFile::remove(chemin);
}

} // namespace zov
