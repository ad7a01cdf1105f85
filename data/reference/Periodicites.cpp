/*
 * Works out the due dates of a recurrence rule, words its default label and keeps the rules in the
 * table PERIODICITES. A date request goes from a code to a record, then through Brute, which finds
 * the plain date for the family, and last through the weekend shift in Suivante. Dates and labels
 * read doubtful fields through the same helpers, so a change to one side usually needs the other.
 * Both treat a family other than JOUR, SEMAINE and AN as monthly, while saving refuses an unknown
 * one. An update needs the VersionLigne that was read with the record.
 */
#include "data/reference/Periodicites.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/DateHeure.h"

#include <QDate>

#include <algorithm>

namespace zov {

namespace {

// Twelve bits set, one for each month: 2^12 - 1.
constexpr int TousLesMois = 4095;
// This limit and the next keep the searches in Brute finite when no day fits, for example when
// JoursSemaine has no bit set among the first seven.
constexpr int JoursSemaineExamines = 2000;
constexpr int MoisExamines = 240;

int IntervalleEffectif(const TxPeriodicite& p) { return std::max(1, p.Intervalle); }

// The range is that of QDate::dayOfWeek, which the date arithmetic relies on. A field left at 0
// counts as Monday.
int JourSemaineBorne(const TxPeriodicite& p) { return std::clamp(p.JourSemaine, 1, 7); }

// Bit mois - 1 stands for the month, so mask 5 keeps January and March.
bool MoisRetenu(int masque, int mois) { return masque == 0 || (masque & (1 << (mois - 1))) != 0; }

// The due day of the periodicity in a month.
QDate DateDansMois(const TxPeriodicite& p, int annee, int mois)
{
    const QDate premier(annee, mois, 1);
    const int jourSemaine = JourSemaineBorne(p);
    // Adding 7 before the remainder keeps the offset within 0..6. For the second Tuesday of a
    // month that starts on a Thursday: (2 - 4 + 7) % 7 = 5, plus 7 makes 12 days after the 1st,
    // the 13th. The largest offset is 6 + 21 = 27, so the fourth weekday still falls on the 28th
    // at the latest.
    if (p.Ordinal >= 1 && p.Ordinal <= 4)
        return premier.addDays((jourSemaine - premier.dayOfWeek() + 7) % 7 + (p.Ordinal - 1) * 7);
    const QDate dernier(annee, mois, premier.daysInMonth());
    // Steps back from the month's end: if it is a Sunday and Friday is wanted, (7 - 5 + 7) % 7 = 2
    // days.
    if (p.Ordinal >= 5)
        return dernier.addDays(-((dernier.dayOfWeek() - jourSemaine + 7) % 7));
    // The day is taken from JourMois afresh for each month, so a 31 cut to 28 in February is 31
    // again in March.
    if (p.JourMois < 1 || p.JourMois > premier.daysInMonth())
        return dernier;
    return QDate(annee, mois, p.JourMois);
}

// Finds the due date before any weekend shift. Each branch must return a day after b, since
// Prochaines feeds the result back in and would otherwise stand still.
QDate Brute(const TxPeriodicite& p, const QDate& b)
{
    const int n = IntervalleEffectif(p);
    if (p.Famille == QLatin1String("JOUR"))
        return b.addDays(n);
    if (p.Famille == QLatin1String("SEMAINE")) {
        const int masque = p.JoursSemaine == 0 ? 1 : p.JoursSemaine;
        // Weeks are counted from the Monday of b's own week, which is week 0, so its remaining
        // days still qualify. With n = 2 and mask 5 (Monday and Wednesday), a Monday gives the
        // Wednesday two days later; that Wednesday skips week 1 and gives the Monday of week 2. No
        // start week is stored: the rhythm depends on the b passed in.
        const QDate lundiB = b.addDays(1 - b.dayOfWeek());
        for (int k = 1; k <= JoursSemaineExamines; ++k) {
            const QDate d = b.addDays(k);
            const qint64 semaine = lundiB.daysTo(d.addDays(1 - d.dayOfWeek())) / 7;
            if (semaine % n == 0 && (masque & (1 << (d.dayOfWeek() - 1))) != 0)
                return d;
        }
        // Reached when no day fits, or when the interval is longer than the days examined, about
        // 285 weeks.
        return b.addDays(7 * qint64(n));
    }
    if (p.Famille == QLatin1String("AN")) {
        // A yearly rule uses the lowest month set in the mask; with none set, January stays.
        int mois = 1;
        for (int m = 1; m <= 12; ++m)
            if (p.Mois & (1 << (m - 1))) {
                mois = m;
                break;
            }
        // This year's date is taken while it is still ahead, whatever the interval. For 1 June
        // every 3 years, 10 March 2024 gives 1 June 2024, and 1 June 2024 gives 1 June 2027.
        const QDate cette = DateDansMois(p, b.year(), mois);
        return cette > b ? cette : DateDansMois(p, b.year() + n, mois);
    }
    int annee = b.year();
    int mois = b.month();
    // Starts with b's own month, whose due day may still be ahead, then moves n months at a time.
    // The limit counts these steps, and the months visited depend on the month of b.
    for (int k = 0; k < MoisExamines; ++k) {
        if (MoisRetenu(p.Mois, mois)) {
            const QDate d = DateDansMois(p, annee, mois);
            if (d > b)
                return d;
        }
        // The month is made zero-based for the division: November plus 3 gives 10 + 3 = 13, so one
        // year more and month 13 % 12 + 1 = 2, February.
        const int suivant = mois - 1 + n;
        annee += suivant / 12;
        mois = suivant % 12 + 1;
    }
    // Keeps the date moving forward when no visited month gave a day.
    return b.addDays(30);
}

QString NomsJours(int masque)
{
    QStringList noms;
    for (int j = 1; j <= 7; ++j)
        if (masque & (1 << (j - 1)))
            noms << NomJour(j);
    return noms.join(QStringLiteral(", "));
}

QStringList NomsMois(int masque)
{
    QStringList noms;
    for (int m = 1; m <= 12; ++m)
        if (masque & (1 << (m - 1)))
            noms << NomMois(m);
    return noms;
}

QString PartieJour(const TxPeriodicite& p)
{
    // Same priority as in DateDansMois: a positive Ordinal wins over JourMois, and 5 or more means
    // the last. The table is indexed for 1 to 4 only.
    if (p.Ordinal > 0) {
        static const char* const rangs[] = {"1er", "2e", "3e", "4e"};
        const QString rang = p.Ordinal <= 4 ? Traduire(QString::fromLatin1(rangs[p.Ordinal - 1])) : Traduire("dernier");
        return Format(Traduire("Le %s %s"), {rang, NomJour(JourSemaineBorne(p))});
    }
    if (p.JourMois <= 0)
        return Traduire("Le dernier jour");
    if (p.JourMois == 1)
        return Traduire("Le 1er");
    return Format(Traduire("Le %d"), {p.JourMois});
}

// Lire and LireCode share this list, and LireLigne reads the columns by name, so a new field must
// be added in both places.
const QString SqlColonnes = QStringLiteral(
    "SELECT ID_PERIODICITE, CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, ORDINAL, JOUR_SEMAINE, "
    "JOURS_SEMAINE, MOIS, REPORT_OUVRE, ACTIF, CREE_LE, VERSION_LIGNE FROM PERIODICITES");

TxPeriodicite LireLigne(const TxRequete& q)
{
    TxPeriodicite p;
    p.Id = q.Champ(QStringLiteral("ID_PERIODICITE")).Entier();
    p.Code = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
    p.Libelle = Rogner(q.Champ(QStringLiteral("LIBELLE")).Texte());
    // The family is later compared as exact text; padding left here would send a daily rule to the
    // monthly branch.
    p.Famille = Rogner(q.Champ(QStringLiteral("FAMILLE")).Texte());
    p.Intervalle = q.Champ(QStringLiteral("INTERVALLE")).Entier();
    p.JourMois = q.Champ(QStringLiteral("JOUR_MOIS")).Entier();
    p.Ordinal = q.Champ(QStringLiteral("ORDINAL")).Entier();
    p.JourSemaine = q.Champ(QStringLiteral("JOUR_SEMAINE")).Entier();
    p.JoursSemaine = q.Champ(QStringLiteral("JOURS_SEMAINE")).Entier();
    p.Mois = q.Champ(QStringLiteral("MOIS")).Entier();
    p.ReportOuvre = q.Champ(QStringLiteral("REPORT_OUVRE")).Booleen();
    p.Actif = q.Champ(QStringLiteral("ACTIF")).Booleen();
    p.CreeLe = q.Champ(QStringLiteral("CREE_LE")).Date();
    p.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    return p;
}

} // namespace

QString NomJour(int32_t jour)
{
    static const char* const noms[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    if (jour < 1 || jour > 7)
        return {};
    return Traduire(QString::fromLatin1(noms[jour - 1]));
}

QString NomMois(int32_t mois)
{
    const QString nom = MoisEnFrancais(mois);
    return nom.isEmpty() ? nom : Traduire(nom);
}

// ---------------------------------------------------------------------------

void TxPeriodicite::Vider()
{
    *this = TxPeriodicite();
    // The reset has put Id back to 0, which makes the record new for EstNouvelle and for
    // Enregistrer. The values from here on describe a rule due on the 1st of every month.
    Famille = QStringLiteral("MOIS");
    Intervalle = 1;
    JourMois = 1;
    JourSemaine = 1;
    Mois = TousLesMois;
    ReportOuvre = true;
    Actif = true;
}

DateHeure TxPeriodicite::Suivante(DateHeure depuis) const
{
    QDate d = Brute(*this, depuis.SansHeure().VersDate());
    // The shift only goes forward, so the result stays after depuis.
    if (ReportOuvre) {
        if (d.dayOfWeek() == 6)
            d = d.addDays(2);
        else if (d.dayOfWeek() == 7)
            d = d.addDays(1);
    }
    return DateHeure::Depuis(d);
}

QVector<DateHeure> TxPeriodicite::Prochaines(DateHeure depuis, int32_t nombre) const
{
    QVector<DateHeure> r;
    DateHeure d = depuis;
    // Each date, weekend shift included, is the start of the next search: a daily rule with
    // ReportOuvre asked from a Friday gives Monday, then Tuesday. A nombre of 0 or less gives an
    // empty list.
    for (int32_t k = 0; k < nombre; ++k) {
        d = Suivante(d);
        r.push_back(d);
    }
    return r;
}

QString TxPeriodicite::LibelleAuto() const
{
    const int n = IntervalleEffectif(*this);
    if (Famille == QLatin1String("JOUR"))
        return n > 1 ? Format(Traduire("Tous les %d jours"), {n}) : Traduire("Chaque jour");
    if (Famille == QLatin1String("SEMAINE")) {
        const QString debut = n > 1 ? Format(Traduire("Toutes les %d semaines"), {n}) : Traduire("Chaque semaine");
        return debut + QStringLiteral(", ") + Traduire("le") + u' ' + NomsJours(JoursSemaine == 0 ? 1 : JoursSemaine);
    }
    const QString jour = PartieJour(*this);
    if (Famille == QLatin1String("AN")) {
        // NomsMois lists months in calendar order, so the first name is the month Brute picks from
        // the same mask.
        const QStringList mois = NomsMois(Mois);
        QString r = mois.isEmpty() ? jour : jour + u' ' + mois.first();
        if (n > 1)
            return r + QStringLiteral(", ") + Format(Traduire("tous les %d ans"), {n});
        return r + u' ' + Traduire("de chaque année");
    }
    // Before translation, JourMois 15 every 3 months reads "Le 15 tous les 3 mois"; the months are
    // listed only when the mask leaves some out.
    QString r = jour + u' ' + (n > 1 ? Format(Traduire("tous les %d mois"), {n}) : Traduire("de chaque mois"));
    if (Mois != 0 && Mois != TousLesMois) {
        const QStringList mois = NomsMois(Mois);
        if (!mois.isEmpty())
            r += QStringLiteral(" (") + mois.join(QStringLiteral(", ")) + u')';
    }
    return r;
}

// ---------------------------------------------------------------------------

TxPeriodicite TxPeriodicites::Nouveau()
{
    TxPeriodicite p;
    p.Vider();
    return p;
}

QString TxPeriodicites::LibelleFamille(const QString& famille)
{
    if (famille == QLatin1String("JOUR"))
        return Traduire("Quotidienne");
    if (famille == QLatin1String("SEMAINE"))
        return Traduire("Hebdomadaire");
    if (famille == QLatin1String("MOIS"))
        return Traduire("Mensuelle");
    if (famille == QLatin1String("AN"))
        return Traduire("Annuelle");
    return famille;
}

TxPeriodicite TxPeriodicites::Lire(int32_t id)
{
    auto q = Connexion().Requete(SqlColonnes + QStringLiteral(" WHERE ID_PERIODICITE = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Cette périodicité n'existe plus."));
    return LireLigne(*q);
}

TxPeriodicite TxPeriodicites::LireCode(const QString& code)
{
    const QString c = Rogner(code);
    if (!c.isEmpty()) {
        auto q = Connexion().Requete(SqlColonnes + QStringLiteral(" WHERE CODE = ?"));
        q->Lier(0, c);
        if (q->Ouvrir())
            return LireLigne(*q);
    }
    return Nouveau();
}

DateHeure TxPeriodicites::ProchaineDate(const QString& code, DateHeure depuis)
{
    const TxPeriodicite p = LireCode(code);
    // Without the test for a new record, an unknown code would get the dates of the default
    // monthly rule that LireCode returns.
    return p.EstNouvelle() ? DateHeure() : p.Suivante(depuis);
}

// The id leaves the record itself out of the check; a new record passes its 0.
bool TxPeriodicites::CodePris(const QString& code, int32_t id)
{
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM PERIODICITES WHERE CODE = ? AND ID_PERIODICITE <> ?"),
               {Rogner(code), id}, 0)
        > 0;
}

int32_t TxPeriodicites::NbUtilisations(int32_t id)
{
    // Sales documents hold the code, not the id, hence the join.
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE V JOIN PERIODICITES P ON P.CODE = V.PERIODICITE "
                       "WHERE P.ID_PERIODICITE = ?"),
        {id}, 0);
}

int32_t TxPeriodicites::Enregistrer(TxPeriodicite& periodicite)
{
    // All changes are made on a copy, so the caller's record is untouched if a check or the
    // transaction throws.
    TxPeriodicite p = periodicite;
    p.Famille = Rogner(p.Famille).toUpper();
    if (p.Famille != QLatin1String("JOUR") && p.Famille != QLatin1String("SEMAINE") && p.Famille != QLatin1String("MOIS")
        && p.Famille != QLatin1String("AN"))
        throw EZov(Traduire("La famille d'une périodicité est quotidienne, hebdomadaire, mensuelle ou annuelle."));
    if (p.Intervalle <= 0)
        p.Intervalle = 1;
    // Must come after the family and interval are put right, since LibelleAuto reads both.
    if (Rogner(p.Libelle).isEmpty())
        p.Libelle = p.LibelleAuto();
    // The order must match the column lists of both the UPDATE and the INSERT, as values are bound
    // by position. The UPDATE adds the id and version for its WHERE.
    const QVariantList valeurs = {Rogner(p.Code),   Rogner(p.Libelle), p.Famille,      p.Intervalle,
                                  p.JourMois,      p.Ordinal,         p.JourSemaine,   p.JoursSemaine,
                                  p.Mois,          p.ReportOuvre,     p.Actif};
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        if (p.Id > 0) {
            // The WHERE matches only while the row still carries the version held in the record,
            // so a save cannot overwrite a change that altered that version.
            auto q = Connexion().Requete(QStringLiteral(
                "UPDATE PERIODICITES SET CODE = ?, LIBELLE = ?, FAMILLE = ?, INTERVALLE = ?, JOUR_MOIS = ?, "
                "ORDINAL = ?, JOUR_SEMAINE = ?, JOURS_SEMAINE = ?, MOIS = ?, REPORT_OUVRE = ?, ACTIF = ? "
                "WHERE ID_PERIODICITE = ? AND VERSION_LIGNE = ? RETURNING ID_PERIODICITE"));
            q->LierPositions(valeurs + QVariantList{p.Id, p.VersionLigne});
            // Counted, not read: an update that matched nothing still returns a row here.
            if (q->Executer() != 1)
                throw EZov(Traduire("Cette périodicité a été modifiée par un autre poste depuis son ouverture. "
                                    "Rechargez-la avant d'enregistrer."));
            id = p.Id;
        } else {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, ORDINAL, JOUR_SEMAINE, "
                "JOURS_SEMAINE, MOIS, REPORT_OUVRE, ACTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "RETURNING ID_PERIODICITE"));
            q->LierPositions(valeurs);
            q->Executer();
            id = q->Champ(0).Entier();
            NoterCreation(QStringLiteral("PERIODICITES"), QStringLiteral("ID_PERIODICITE"), id);
        }
    });
    // Read back after the transaction, so the caller gets the id, CreeLe and VersionLigne, which
    // the statements above do not set from the record, along with the cleaned texts.
    periodicite = Lire(id);
    return id;
}

void TxPeriodicites::Supprimer(int32_t id)
{
    // NbUtilisations is not consulted here; a caller that wants to refuse a rule in use must ask
    // first.
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM PERIODICITES WHERE ID_PERIODICITE = ?"), {id}); });
}

} // namespace zov
