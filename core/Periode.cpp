/*
 * Turns a period code into its first and last day, both included, and derives labels, month counts
 * and month slots from them. Par settles the bounds for every code; Memorisee feeds it the saved
 * texts through CodeDe and LireDateJour, and Memoriser writes them. Only a free period saves its
 * dates: the others save their code and are worked out again at each reading. For a monthly
 * series, xPreparerMois sizes the arrays and Case gives the index of a row's month in them.
 */
#include "core/Periode.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Types.h"

#include <QDate>
#include <QLocale>

#include <atomic>

namespace zov {

namespace {

// Day number of the fixed date, 0 for the real clock; atomic, so it can be set and read from
// different threads.
std::atomic<double> GJourFixe{0};

const QLocale& Francais()
{
    static const QLocale l(QLocale::French, QLocale::France);
    return l;
}

QDate PremierDuMois(const QDate& d) { return QDate(d.year(), d.month(), 1); }
// Steps to the next month's first day and back one, which suits every month length: February 2024
// gives 1 March, then 29 February.
QDate FinDuMois(const QDate& d) { return PremierDuMois(d).addMonths(1).addDays(-1); }

// Indexed by TxCodePeriode, so the order must follow the enumeration.
const char* const KCodes[] = {"12M", "AN", "EXO", "TRI", "MOIS", "LIBRE", "6M"};

} // namespace

DateHeure AujourdhuiPeriode()
{
    const double j = GJourFixe.load();
    return j != 0 ? DateHeure(j) : DateHeure::Aujourdhui();
}

void DefinirHorlogePeriode(DateHeure jour) { GJourFixe.store(jour.SansHeure().Jours()); }

TxPeriode TxPeriode::Par(TxCodePeriode code, DateHeure du, DateHeure au)
{
    TxPeriode p;
    // A code outside the enumeration becomes twelve months, which keeps Code and the bounds in
    // agreement.
    p.Code = (code >= cpDouzeMois && code <= cpSixMois) ? code : cpDouzeMois;
    const QDate auj = AujourdhuiPeriode().VersDate();
    QDate d, f;
    switch (p.Code) {
    case cpAnnee:
        d = QDate(auj.year(), 1, 1);
        f = QDate(auj.year(), 12, 31);
        break;
    case cpExercice: {
        const TxSociete& s = Session().Societe();
        // The financial year serves only when both its dates are set and in order; otherwise the
        // calendar year takes its place.
        if (!s.ExerciceDebut.EstVide() && !s.ExerciceFin.EstVide() && s.ExerciceDebut <= s.ExerciceFin) {
            d = s.ExerciceDebut.SansHeure().VersDate();
            f = s.ExerciceFin.SansHeure().VersDate();
        } else {
            d = QDate(auj.year(), 1, 1);
            f = QDate(auj.year(), 12, 31);
        }
        break;
    }
    case cpTrimestre:
        // The integer division rounds down to the quarter's start: August gives 7 / 3 * 3 + 1 = 7,
        // so 1 July to 30 September.
        d = QDate(auj.year(), (auj.month() - 1) / 3 * 3 + 1, 1);
        f = FinDuMois(d.addMonths(2));
        break;
    case cpMois:
        d = PremierDuMois(auj);
        f = FinDuMois(auj);
        break;
    case cpLibre: {
        const DateHeure du0 = du.SansHeure();
        const DateHeure au0 = au.SansHeure();
        d = du0.EstVide() ? PremierDuMois(auj) : du0.VersDate();
        // A missing, invalid or earlier end gives a period of one day, so the end never precedes
        // the start.
        f = au0.EstVide() || !au0.VersDate().isValid() || au0.VersDate() < d ? d : au0.VersDate();
        break;
    }
    case cpSixMois:
        // Five months back, since the current month is the sixth: in March the period runs from 1
        // October to 31 March. The twelve months below go back eleven in the same way.
        d = PremierDuMois(auj).addMonths(-5);
        f = FinDuMois(auj);
        break;
    default:
        d = PremierDuMois(auj).addMonths(-11);
        f = FinDuMois(auj);
        break;
    }
    p.Du = DateHeure::Depuis(d);
    p.Au = DateHeure::Depuis(f);
    return p;
}

QString TxPeriode::Libelle() const
{
    const QDate d = Du.VersDate();
    const QDate f = Au.VersDate();
    switch (Code) {
    case cpAnnee:
        return Format(Traduire(QStringLiteral("Année %d")), {d.year()});
    case cpExercice:
        // A year running from July 2023 to June 2024 reads "Exercice 2023-2024".
        if (d.year() == f.year())
            return Format(Traduire(QStringLiteral("Exercice %d")), {d.year()});
        return Format(Traduire(QStringLiteral("Exercice %d-%d")), {d.year(), f.year()});
    case cpTrimestre: {
        const int q = (d.month() - 1) / 3;
        if (q == 0)
            return Format(Traduire(QStringLiteral("1er trimestre %d")), {d.year()});
        return Format(Traduire(QStringLiteral("%de trimestre %d")), {q + 1, d.year()});
    }
    case cpMois: {
        // French month names whatever the workstation's locale; they start in lower case, hence
        // the capital set below.
        QString s = Francais().toString(d, QStringLiteral("MMMM yyyy"));
        if (!s.isEmpty())
            s[0] = s[0].toUpper();
        return s;
    }
    case cpLibre:
        return Format(Traduire(QStringLiteral("Du %s au %s")),
                      {d.toString(QStringLiteral("dd/MM/yyyy")), f.toString(QStringLiteral("dd/MM/yyyy"))});
    case cpSixMois:
        return Traduire(QStringLiteral("Les six derniers mois"));
    default:
        return Traduire(QStringLiteral("Les douze derniers mois"));
    }
}

int TxPeriode::NbMois() const
{
    const QDate d = Du.VersDate();
    const QDate f = Au.VersDate();
    // At least 1 even for invalid dates, so the arrays sized from this count are never empty.
    if (!d.isValid() || !f.isValid())
        return 1;
    // Months touched, not full months: 15 October 2023 to 2 March 2024 gives 12 + (3 - 10) + 1 =
    // 6.
    const int n = 12 * (f.year() - d.year()) + (f.month() - d.month()) + 1;
    return n < 1 ? 1 : n;
}

DateHeure TxPeriode::Mois(int index) const
{
    return DateHeure::Depuis(PremierDuMois(Du.VersDate()).addMonths(index));
}

int TxPeriode::Case(int annee, int mois) const
{
    const QDate d = Du.VersDate();
    // With a period starting in October 2023, January 2024 gives 12 + (1 - 10) = 3, the fourth
    // slot.
    const int i = 12 * (annee - d.year()) + (mois - d.month());
    return i < 0 || i >= NbMois() ? -1 : i;
}

QString TxPeriode::CodeTexte() const
{
    return (Code >= cpDouzeMois && Code <= cpSixMois) ? QString::fromLatin1(KCodes[Code]) : QStringLiteral("12M");
}

TxCodePeriode TxPeriode::CodeDe(const QString& texte)
{
    const QString t = QLocale().toUpper(Rogner(texte));
    // Starts after cpDouzeMois, which the fallback below gives for "12M" as for an unknown text.
    for (int i = cpAnnee; i <= cpSixMois; ++i)
        if (t == QLatin1String(KCodes[i]))
            return TxCodePeriode(i);
    return cpDouzeMois;
}

DateHeure LireDateJour(const QString& texte)
{
    // The exact length also refuses a date followed by a time.
    if (texte.size() != 10 || texte[4] != u'-' || texte[7] != u'-')
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int a = texte.left(4).toInt(&ok1);
    const int m = texte.mid(5, 2).toInt(&ok2);
    const int j = texte.mid(8, 2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || !QDate::isValid(a, m, j))
        return {};
    return DateHeure::Depuis(a, m, j);
}

TxPeriode TxPeriode::Memorisee()
{
    if (!Session().EstOuverte() || !ConnexionCourante().EstOuverte())
        return DouzeMois();
    const int32_t id = Session().Utilisateur().Id;
    const QString code = TxPreferences::LireUtilisateur(id, QStringLiteral("ACCUEIL.PERIODE"), QStringLiteral("12M"));
    const QString du = TxPreferences::LireUtilisateur(id, QStringLiteral("ACCUEIL.PERIODE_DU"), QString());
    const QString au = TxPreferences::LireUtilisateur(id, QStringLiteral("ACCUEIL.PERIODE_AU"), QString());
    // A missing or unreadable date arrives empty, and Par then applies its defaults for a free
    // period.
    return Par(CodeDe(code), LireDateJour(du), LireDateJour(au));
}

void TxPeriode::Memoriser() const
{
    if (!Session().EstOuverte() || !ConnexionCourante().EstOuverte())
        return;
    const int32_t id = Session().Utilisateur().Id;
    TxPreferences::EcrireUtilisateur(id, QStringLiteral("ACCUEIL.PERIODE"), CodeTexte());
    // For another code the dates of an earlier free period stay in the preferences, unread by Par
    // until a free period is chosen again.
    if (Code == cpLibre) {
        TxPreferences::EcrireUtilisateur(id, QStringLiteral("ACCUEIL.PERIODE_DU"),
                                         Du.VersDate().toString(QStringLiteral("yyyy-MM-dd")));
        TxPreferences::EcrireUtilisateur(id, QStringLiteral("ACCUEIL.PERIODE_AU"),
                                         Au.VersDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
}

QString LibelleMoisSerie(DateHeure mois, int nbMois)
{
    const QDate d = mois.VersDate();
    if (nbMois > 12)
        return d.toString(QStringLiteral("MM/yy"));
    return Francais().toString(d, QStringLiteral("MMM yy"));
}

int xPreparerMois(const TxPeriode& periode, QVector<Monnaie>& montants, QStringList& libelles)
{
    const int n = periode.NbMois();
    // A new vector rather than a resize, so no amount from an earlier call remains.
    montants = QVector<Monnaie>(n);
    libelles.clear();
    for (int i = 0; i < n; ++i)
        libelles << LibelleMoisSerie(periode.Mois(i), n);
    return n;
}

} // namespace zov
