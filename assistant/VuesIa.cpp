/*
 * Decides which IA_ views the user may read, describes them, and runs queries on them. A query
 * text passes ControlerSql, then ExecuterSousCompte prepares and runs it on a second attachment
 * while TxChien watches the time, and a callback turns the rows into text for the model or values
 * for the panel. The rights and the descriptions come from the main session and connection
 * instead. The second attachment is shared by the whole process and is remade when the main
 * connection changes; FermerLectureIa drops it.
 */
#include "assistant/VuesIa.h"

#include "assistant/ConfigAssistant.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Session.h"

#include <QHash>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// 0 leaves each run its own limit; a positive value replaces it in ExecuterSousCompte.
std::atomic<int> DelaiEssai{0};

// The read attachment under ZOV_IA, kept for the connection it was made for.
struct TxLectureIa {
    std::unique_ptr<fb::Attachement> Att;
    QString Base;
    // Compared with the main connection's current number, so an attachment made under another
    // number is replaced even when the path is the same.
    qint64 IdConnexion = 0;
};

TxLectureIa& Lecture()
{
    // Left to the end of the process: detaching after the client stopped
    // would be worse than not detaching.
    static TxLectureIa* l = new TxLectureIa;
    return *l;
}

fb::Attachement& AttachementIa()
{
    TxConnexion& c = Connexion();
    // The path and the other parameters are taken from the main connection, so it has to be open
    // first.
    if (!c.EstOuverte())
        throw ExAssistantSql(QStringLiteral("Aucun dossier n'est ouvert."));
    TxLectureIa& l = Lecture();
    const qint64 id = c.IdConnexion();
    if (l.Att && l.Att->EstAttache() && l.Base == c.Params().Chemin && l.IdConnexion == id)
        return *l.Att;
    // Released before the new attachment is made: if Attacher throws, nothing stale is left behind
    // and the next call tries again. Base and IdConnexion are written only after success.
    l.Att.reset();
    fb::ParametresAttachement p = VersParametresAttachement(c.Params());
    p.Utilisateur = QString::fromUtf16(CompteLectureIa);
    // The embedded engine trusts the name and enforces its grants; a server
    // wants the account's own password.
    p.MotDePasse = p.Embarque ? QString() : MotDePasseLectureIa();
    p.EcrituresForcees = -1;
    l.Att = fb::Attachement::Attacher(p);
    l.Base = c.Params().Chemin;
    l.IdConnexion = id;
    return *l.Att;
}

// Cancels what an attachment runs once its limit has passed: one thread for
// the process, armed and disarmed around each run (a thread per run costs
// more than a short query under load).
class TxChien {
public:
    TxChien(fb::Attachement& att, int ms)
    {
        Garde& g = Service();
        std::lock_guard<std::mutex> v(g.Verrou);
        // The number identifies this run in the shared list, since entries move when others are
        // erased and a pointer or an index would not hold.
        FId = ++g.Suivant;
        g.Armes.push_back({FId, &att, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), false});
        // Wakes the thread so that it takes the new deadline into account; it may be waiting
        // without a deadline or for a later one.
        g.Reveil.notify_all();
    }
    ~TxChien()
    {
        Garde& g = Service();
        // The thread calls AnnulerOperation with this same lock held. Once the destructor has
        // returned, this run's limit can therefore no longer cancel a later statement or touch an
        // attachment that has gone.
        std::lock_guard<std::mutex> v(g.Verrou);
        std::erase_if(g.Armes, [this](const Arme& a) { return a.Id == FId; });
    }
    // Tells a cancellation caused by the limit from another engine error. The mark is set under
    // the lock before the cancel is sent, so a run that fails from it reads true here.
    bool Aboye() const
    {
        Garde& g = Service();
        std::lock_guard<std::mutex> v(g.Verrou);
        for (const Arme& a : g.Armes)
            if (a.Id == FId)
                return a.Aboye;
        return false;
    }

private:
    struct Arme {
        quint64 Id;
        fb::Attachement* Att;
        std::chrono::steady_clock::time_point Echeance;
        // Set once the limit has passed; the thread skips the entry from then on, so a run is
        // cancelled once.
        bool Aboye;
    };
    struct Garde {
        std::mutex Verrou;
        std::condition_variable Reveil;
        std::vector<Arme> Armes;
        quint64 Suivant = 0;
    };
    static Garde& Service()
    {
        // Left to the end of the process, with its thread.
        static Garde* g = [] {
            auto* n = new Garde;
            std::thread([n] {
                // The lock is held for the whole loop except inside the waits, where the condition
                // variable releases it.
                std::unique_lock<std::mutex> v(n->Verrou);
                for (;;) {
                    // The maximum means that no deadline is pending. With limits of 30 and 60
                    // seconds armed together, the first pass keeps 30; after that one fires, the
                    // next pass keeps 60.
                    auto prochaine = std::chrono::steady_clock::time_point::max();
                    const auto maintenant = std::chrono::steady_clock::now();
                    for (Arme& a : n->Armes) {
                        if (a.Aboye)
                            continue;
                        if (a.Echeance <= maintenant) {
                            a.Aboye = true;
                            a.Att->AnnulerOperation();
                        } else {
                            prochaine = std::min(prochaine, a.Echeance);
                        }
                    }
                    // A wake-up without cause is harmless, because the loop recomputes what has
                    // expired and what comes next.
                    if (prochaine == std::chrono::steady_clock::time_point::max())
                        n->Reveil.wait(v);
                    else
                        n->Reveil.wait_until(v, prochaine);
                }
            }).detach();
            return n;
        }();
        return *g;
    }
    quint64 FId = 0;
};

QString Nettoyer(const QString& sql)
{
    // "SELECT 1 ;;" becomes "SELECT 1 ": the closing semicolons belong to scripts and not to a
    // prepared statement. A semicolon inside the text stays.
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s.chop(1);
    return s;
}

// One guarded run: the text prepared as a SELECT on the read attachment, in
// a read-only snapshot; lire walks the rows; always rolled back.
void ExecuterSousCompte(const QString& sql, int delaiMs, const std::function<void(fb::Instruction&)>& lire)
{
    fb::Attachement& att = AttachementIa();
    fb::Transaction t(att, true);
    // Set before Demarrer, which starts the transaction with these options.
    t.DefinirInstantane(true);
    const int ms = DelaiEssai.load() > 0 ? DelaiEssai.load() : delaiMs;
    try {
        t.Demarrer();
        std::unique_ptr<fb::Instruction> q;
        {
            // Armed over the preparation, the execution and the reading of the rows, and disarmed
            // at the end of this block, so the rollback below is outside the limit.
            TxChien chien(att, ms);
            try {
                q = std::make_unique<fb::Instruction>(t, Nettoyer(sql), true);
                // Tested after the preparation, when the engine has classified the statement, and
                // before anything is executed.
                if (!q->EstSelection())
                    throw ExAssistantSql(QStringLiteral("Seule une requête SELECT (ou WITH ... SELECT) est permise."));
                q->ExecuterSansParametres();
            } catch (const fb::EBase& e) {
                // An error of the text itself, such as an unknown column, reaches the caller as
                // ExAssistantSql with the engine's message.
                throw EchecExplique(ExAssistantSql(e.Message()));
            }
            try {
                lire(*q);
            } catch (const fb::EBase& e) {
                // While rows are read, only an error that follows the time limit becomes
                // ExAssistantSql; another engine error goes on unchanged.
                if (chien.Aboye())
                    throw EchecExplique(ExAssistantSql(e.Message()));
                throw;
            }
        }
        // The statement is released before the transaction it was prepared in ends. On the error
        // path the unwinding has already destroyed it when the catch below runs.
        q.reset();
        t.Annuler();
    } catch (...) {
        // Demarrer itself may have failed, in which case there is nothing to roll back.
        if (t.EstActive())
            t.Annuler();
        throw;
    }
}

void Executer(const QString& sql, const QStringList& vues, int delaiMs,
              const std::function<void(fb::Instruction&)>& lire)
{
    QString message;
    if (!ControlerSql(sql, vues, message))
        throw ExAssistantSql(message);
    ExecuterSousCompte(sql, delaiMs, lire);
}

QString Decimal4(double d)
{
    // The four decimals are there so that trailing zeros can be cut without touching the integer
    // part: 12.5 gives 12.5000 then 12.5, and 100 gives 100.0000 then 100.
    QString s = QString::number(d, 'f', 4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A tiny negative such as -0.00001 rounds to -0.0000 and would be shown as -0.
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

} // namespace

const QVector<TxVueIa>& CatalogueVuesIa()
{
    static const QStringList ventes = {"VENTES.DEVIS", "VENTES.OR", "VENTES.COMMANDES",
                                       "VENTES.BL", "VENTES.FACTURES", "VENTES.AVOIRS"};
    // A view opens with any one of its keys: a user who has only STOCKS.SITUATION reads IA_STOCK
    // but not IA_MOUVEMENTS_STOCK. The names must start with IA_, the prefix DecrireVues searches
    // for.
    static const QVector<TxVueIa> c = {
        {"IA_CLIENTS", {"TIERS.CLIENTS"}},
        {"IA_FOURNISSEURS", {"TIERS.FOURNISSEURS"}},
        {"IA_ARTICLES", {"CATALOGUE.ARTICLES"}},
        {"IA_STOCK", {"STOCKS.SITUATION", "STOCKS.MOUVEMENTS"}},
        {"IA_MOUVEMENTS_STOCK", {"STOCKS.MOUVEMENTS"}},
        {"IA_PIECES_VENTE", ventes},
        {"IA_LIGNES_VENTE", ventes},
        {"IA_VEHICULES", {"VEHICULES.FICHIER"}},
        {"IA_ORDRES_REPARATION", {"VENTES.OR"}},
        {"IA_ECHEANCES", {"FINANCIER.ECHEANCIER_CLIENTS"}},
        {"IA_REGLEMENTS", {"FINANCIER.REGLEMENTS_CLIENTS"}},
        {"IA_AFFECTATIONS", {"FINANCIER.REGLEMENTS_CLIENTS"}},
        {"IA_JOURNAL", {}},
    };
    return c;
}

QStringList VuesPermises()
{
    QStringList r;
    const TxSession& s = Session();
    for (const TxVueIa& v : CatalogueVuesIa()) {
        bool ok = false;
        // Without keys the loop below does not run, so this test alone decides. The result keeps
        // the order of the catalogue.
        if (v.Cles.isEmpty())
            ok = s.EstOuverte() && s.Utilisateur().EstAdmin;
        for (const QString& cle : v.Cles)
            if (s.A(cle, dVoir)) {
                ok = true;
                break;
            }
        if (ok)
            r << v.Nom;
    }
    return r;
}

QString GenreColonneIa(int type, int echelle, int sousType)
{
    // The codes are those of RDB$FIELD_TYPE. Firebird stores a NUMERIC in an integer type with a
    // negative scale, so type 8 with scale -2 is a decimal and with scale 0 an integer. A type not
    // listed still gets a word.
    switch (type) {
    case 7:
    case 8:
    case 16:
        return echelle < 0 ? QStringLiteral("décimal") : QStringLiteral("entier");
    case 10:
    case 27:
        return QStringLiteral("décimal");
    case 12:
        return QStringLiteral("date");
    case 13:
        return QStringLiteral("heure");
    case 35:
        return QStringLiteral("horodatage");
    case 23:
        return QStringLiteral("booléen");
    case 14:
    case 37:
        return QStringLiteral("texte");
    case 261:
        return sousType == 1 ? QStringLiteral("texte") : QStringLiteral("binaire");
    default:
        return QStringLiteral("valeur");
    }
}

QString DecrireVues(const QStringList& vues)
{
    TxConnexion& c = Connexion();
    std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
    QHash<QString, QString> commentaires;
    {
        // System names are padded with blanks; without TRIM the lookups by view name further down
        // would miss.
        TxRequete q(c, *t, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$DESCRIPTION FROM RDB$RELATIONS "
                                          "WHERE RDB$RELATION_NAME STARTING WITH 'IA_'"));
        for (bool l = q.Ouvrir(); l; l = q.Suivant())
            commentaires.insert(q.Champ(0).Texte(), q.Champ(1).Texte());
    }
    struct Colonne {
        QString Nom, Genre, Commentaire;
    };
    QHash<QString, QVector<Colonne>> colonnes;
    {
        // Ordering by field position lists the columns as the view declares them. A missing scale
        // or subtype counts as 0, which GenreColonneIa reads as an integer or a binary blob.
        TxRequete q(c, *t, QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
            "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_SUB_TYPE, 0), RF.RDB$DESCRIPTION "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME STARTING WITH 'IA_' "
            "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"));
        for (bool l = q.Ouvrir(); l; l = q.Suivant())
            colonnes[q.Champ(0).Texte()].push_back(
                {q.Champ(1).Texte(), GenreColonneIa(q.Champ(2).Entier(), q.Champ(3).Entier(), q.Champ(4).Entier()),
                 q.Champ(5).Texte()});
    }
    // Both queries live in blocks of their own, so they are finished before the transaction ends.
    t->Annuler();
    auto uneLigne = [](const QString& s) {
        QString r = s;
        // The pair goes first so that it leaves one space and not two.
        r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        r.replace(u'\r', u' ');
        r.replace(u'\n', u' ');
        return r.trimmed();
    };
    QString r;
    for (const QString& v : vues) {
        // A permitted view that this database does not hold is left out rather than described
        // without columns.
        if (!commentaires.contains(v))
            continue;
        r += v;
        const QString cv = uneLigne(commentaires.value(v));
        if (!cv.isEmpty())
            r += QStringLiteral(" : ") + cv;
        r += Crlf;
        for (const Colonne& col : colonnes.value(v)) {
            r += QStringLiteral("  ") + col.Nom + QStringLiteral(" (") + col.Genre + QStringLiteral(")");
            const QString cc = uneLigne(col.Commentaire);
            if (!cc.isEmpty())
                r += QStringLiteral(" : ") + cc;
            r += Crlf;
        }
        r += Crlf;
    }
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    return r;
}

QString TexteValeurIa(const fb::Champ& champ)
{
    // NULL and an empty text look the same in the result: nothing between two tabs.
    if (champ.EstNull())
        return {};
    QString s;
    const QVariant v = champ.Valeur();
    switch (champ.Type()) {
    case fb::tyEntier:
        s = QString::number(champ.Entier64());
        break;
    case fb::tyBooleen:
        s = champ.Booleen() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case fb::tyReel:
        // Fifteen significant digits print 0.1 as 0.1, without the noise of the binary form.
        s = QString::number(champ.Double(), 'g', 15);
        break;
    case fb::tyDecimal:
        s = Decimal4(champ.Double());
        break;
    case fb::tyDate:
        s = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case fb::tyHeure:
        s = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    case fb::tyHorodatage:
        s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        break;
    default:
        s = v.typeId() == QMetaType::QByteArray ? QStringLiteral("(binaire)") : v.toString();
        break;
    }
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Tabs separate the columns and line ends the rows in ExecuterSqlIaSansGarde, so a value may
    // contain neither.
    for (QChar& c : s)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    // A longer text keeps its first 300 characters and gains an ellipsis, 301 in all.
    if (s.size() > 300)
        s = s.left(300) + QChar(0x2026);
    return s;
}

QString ExecuterSqlIa(const QString& sql, const QStringList& vues)
{
    QString message;
    if (!ControlerSql(sql, vues, message))
        throw ExAssistantSql(message);
    return ExecuterSqlIaSansGarde(sql);
}

QString ExecuterSqlIaSansGarde(const QString& sql)
{
    QString corps;
    int lues = 0;
    bool coupe = false;
    ExecuterSousCompte(sql, DelaiSqlIaMs, [&](fb::Instruction& q) {
        QStringList noms;
        for (int i = 0; i < q.NbChamps(); ++i)
            noms << q.NomChamp(i);
        // The column names are written before any row, so an empty result still shows its columns.
        corps = noms.join(u'\t') + Crlf;
        while (q.Suivante()) {
            // Tested once a further row has been fetched: exactly 200 rows are not reported as
            // cut, a 201st is. The size is tested before a row is added, so the text can pass
            // 30000 characters by one row.
            if (lues >= 200 || corps.size() > 30000) {
                coupe = true;
                break;
            }
            QStringList valeurs;
            for (int i = 0; i < q.NbChamps(); ++i)
                valeurs << TexteValeurIa(q[i]);
            corps += valeurs.join(u'\t') + Crlf;
            ++lues;
        }
    });
    QString resume;
    if (coupe)
        resume = QStringLiteral("%1 premières lignes seulement (il y en a davantage) : agréger ou filtrer pour tout voir.").arg(lues);
    else if (lues > 0)
        resume = Denombrer(lues, QStringLiteral("%d ligne."), QStringLiteral("%d lignes."));
    else
        resume = QStringLiteral("Aucune ligne.");
    return resume + Crlf + corps;
}

QVector<QVariantList> LireSql(const QString& sql, const QStringList& vues, int max, QStringList& colonnes,
                              QVector<TxTypeColonne>& types)
{
    // Emptied first, so names and types of an earlier call do not mix with these.
    colonnes.clear();
    types.clear();
    QVector<QVariantList> lignes;
    Executer(sql, vues, DelaiLireSqlMs, [&](fb::Instruction& q) {
        for (int i = 0; i < q.NbChamps(); ++i) {
            colonnes << q.NomChamp(i);
            switch (q[i].Type()) {
            case fb::tyEntier:
                types << tcEntier;
                break;
            case fb::tyBooleen:
                types << tcBooleen;
                break;
            case fb::tyReel:
            case fb::tyDecimal:
                types << tcDecimal;
                break;
            case fb::tyDate:
                types << tcDate;
                break;
            case fb::tyHorodatage:
                types << tcDateHeure;
                break;
            default:
                types << tcTexte;
                break;
            }
        }
        // The count is tested before the fetch, so no row beyond max is read; the caller is not
        // told whether more existed.
        while (lignes.size() < max && q.Suivante()) {
            QVariantList l;
            for (int i = 0; i < q.NbChamps(); ++i) {
                const fb::Champ c = q[i];
                if (c.EstNull()) {
                    // An invalid QVariant stands for NULL and keeps the values aligned with
                    // colonnes.
                    l << QVariant();
                    continue;
                }
                switch (c.Type()) {
                case fb::tyEntier:
                    l << QVariant(c.Entier64());
                    break;
                case fb::tyBooleen:
                    l << QVariant(c.Booleen());
                    break;
                case fb::tyReel:
                case fb::tyDecimal:
                    l << QVariant(c.Double());
                    break;
                case fb::tyHeure:
                case fb::tyDate:
                case fb::tyHorodatage:
                    l << c.Valeur();
                    break;
                default: {
                    const QVariant v = c.Valeur();
                    l << (v.typeId() == QMetaType::QByteArray ? QVariant(QStringLiteral("(binaire)")) : v);
                    break;
                }
                }
            }
            lignes << l;
        }
    });
    return lignes;
}

void DefinirDelaiSqlIa(int ms) { DelaiEssai = ms; }

// The next run makes a new attachment through AttachementIa.
void FermerLectureIa() { Lecture().Att.reset(); }

} // namespace zov
