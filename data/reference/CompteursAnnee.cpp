// TxCompteurs, year roll-over: the next year's prefixes, their proposal and
// confirmation, the reminder and the notice. Numbering and counter changes
// are in Compteurs.cpp.
#include "data/reference/Compteurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/ValeursSql.h"

#include <QDate>

#include <algorithm>

namespace zov {

namespace {

// Journal reason of a plain roll-over. PasserAnnee appends ", prévue ..." to it for a confirmed
// one, and LireAvisAnnee tells the two apart by whether anything follows this text. Rewording it
// would hide the rows already journalled from the notice.
const QString MotifAnneeSuivante = QStringLiteral("Année suivante");
const QString CleRappel = QStringLiteral("COMPTEURS.ANNEE.RAPPEL");
const QString CleAvis = QStringLiteral("COMPTEURS.ANNEE.AVIS");

// One preference per counter holds a single decision: "OUI;user id;yyyymmdd" when the change is
// planned, "NON;prefix" when it is set aside. Writing one form replaces the other.
QString CleDecision(const QString& code) { return QStringLiteral("COMPTEURS.ANNEE.C.") + Rogner(code); }
bool ChiffreAscii(QChar c) { return c >= u'0' && c <= u'9'; }

// --- Year roll-over helpers

DateHeure& AujourdhuiImpose()
{
    // Process-wide: once DefinirAujourdhui has set it, each roll-over method that falls back on
    // today uses it until it is reset.
    static DateHeure d;
    return d;
}

// Goes through TxCompteurs::Aujourdhui rather than the clock, so an imposed date also reaches
// callers that pass no date.
DateHeure DateOuAujourdhui(DateHeure d) { return d.Jours() > 0 ? d : TxCompteurs::Aujourdhui(); }

QString EnAaaammjj(DateHeure d) { return d.VersDate().toString(QStringLiteral("yyyyMMdd")); }

// "yyyymmdd": exactly 8 characters, three numbers forming a valid date.
DateHeure DepuisAaaammjj(const QString& t)
{
    if (t.size() != 8)
        return {};
    bool okA = false, okM = false, okJ = false;
    const int a = t.left(4).toInt(&okA);
    const int m = t.mid(4, 2).toInt(&okM);
    const int j = t.mid(6, 2).toInt(&okJ);
    if (!okA || !okM || !okJ)
        return {};
    // The digits may parse and still name no day: "20250230" gives an empty date.
    const QDate d(a, m, j);
    return d.isValid() ? DateHeure::Depuis(d) : DateHeure();
}

// Read straight from the table, without the preference cache: another
// workstation's decision must be seen at once.
QString PreferenceDirecte(const QString& cle)
{
    // The texts stored under these keys fit well within the 40 characters: "OUI;" with an id and a
    // date, or "NON;" with a prefix of a few characters. The read bypasses TxPreferences, so the
    // key has to be normalised here.
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT SUBSTRING(VALEUR FROM 1 FOR 40) FROM PARAMETRES WHERE CLE = ?"),
        {TxPreferences::NormaliserCle(cle)}, QString()));
}

int32_t UtilisateurSession()
{
    // The user id is read from a variable of the database session. Text that is not a whole
    // number, empty text included, gives 0, which NomUtilisateur turns into an empty name.
    const QString t = Connexion().ScalaireChaine(
        QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE"), {}, QString());
    bool ok = false;
    const int id = Rogner(t).toInt(&ok);
    return ok ? id : 0;
}

// Falls back on the user's code when the name is blank; an id without a row gives an empty text.
QString NomUtilisateur(int32_t id)
{
    if (id <= 0)
        return {};
    auto q = Connexion().Requete(QStringLiteral("SELECT NOM, CODE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        return {};
    const QString nom = Rogner(q->Champ(0).Texte());
    return nom.isEmpty() ? Rogner(q->Champ(1).Texte()) : nom;
}

QString PrefixeDeLAnneeSuivante(const QString& radical, int32_t annee, int32_t chiffres)
{
    // Two digits wrap at the century and keep their leading zero: "FA25" gives "FA26", "FA99"
    // gives "FA00". Four digits simply count on: 2025 gives 2026.
    if (chiffres == 2)
        return radical + QStringLiteral("%1").arg((annee + 1) % 100, 2, 10, QLatin1Char('0'));
    return radical + QString::number(annee + 1);
}

bool JourOuvre(const QDate& d)
{
    // Qt numbers the days from Monday = 1, so 6 and 7 are the weekend. Besides these, just 25
    // December and 1 January count as days off; other public holidays pass as working days.
    if (d.dayOfWeek() >= 6)
        return false;
    if (d.month() == 12 && d.day() == 25)
        return false;
    return !(d.month() == 1 && d.day() == 1);
}

// Moves day by day in the direction of sens, +1 or -1, and leaves a working day unchanged. A sens
// of 0 would never end on a day off.
QDate VersOuvre(QDate d, int sens)
{
    while (!JourOuvre(d))
        d = d.addDays(sens);
    return d;
}

} // namespace

// ---------------------------------------------------------------------------
// Year roll-over

DateHeure TxCompteurs::Aujourdhui()
{
    const DateHeure d = AujourdhuiImpose();
    return d.Jours() > 0 ? d.SansHeure() : DateHeure::Aujourdhui();
}

void TxCompteurs::DefinirAujourdhui(DateHeure date) { AujourdhuiImpose() = date; }

bool TxCompteurs::AnneeDuPrefixe(const QString& prefixe, QString& radical, int32_t& annee, int32_t& chiffres)
{
    // Counts the ASCII digits at the end and accepts a run of 2 or 4. "FA2025" gives "FA", 2025
    // and 4; "FA025" ends in three digits and is refused, as its last two are not taken for a
    // year.
    const QString p = Rogner(prefixe);
    qsizetype n = 0;
    while (n < p.size() && ChiffreAscii(p[p.size() - 1 - n]))
        ++n;
    // Reset before the test, so a refused prefix leaves an empty radical and zeros rather than the
    // caller's earlier values.
    radical.clear();
    annee = 0;
    chiffres = 0;
    if (n != 2 && n != 4)
        return false;
    radical = p.left(p.size() - n);
    annee = p.right(n).toInt();
    chiffres = int32_t(n);
    return true;
}

// Proposes in two cases: the prefix year is last year (echue), or it is the current year and the
// month is December. "FA25" gives nothing in November 2025, "FA26" with echue false in December
// 2025, and "FA26" with echue true throughout 2026. A prefix two or more years behind gets no
// proposal.
bool TxCompteurs::PrefixeAnneeSuivante(const QString& prefixe, DateHeure date, QString& propose, bool& aVerifier,
                                       bool& echue)
{
    propose.clear();
    aVerifier = false;
    echue = false;
    QString radical;
    int32_t annee = 0, chiffres = 0;
    if (!AnneeDuPrefixe(prefixe, radical, annee, chiffres))
        return false;
    const QDate d = DateOuAujourdhui(date).VersDate();
    const int y = d.year();
    const bool decembre = d.month() == 12;
    bool proposee = false;
    if (chiffres == 2) {
        // Compared modulo 100 so that the turn of a century works: in 2100, (2100 - 1) % 100 is 99
        // and prefix year 99 is seen as last year.
        if ((y - 1) % 100 == annee)
            echue = proposee = true;
        else
            proposee = decembre && y % 100 == annee;
    } else {
        if (y == annee + 1)
            echue = proposee = true;
        else
            proposee = decembre && y == annee;
    }
    if (!proposee)
        return false;
    propose = PrefixeDeLAnneeSuivante(radical, annee, chiffres);
    aVerifier = !radical.isEmpty();
    return true;
}

// Builds one line per counter whose prefix is due for a change, whatever has been decided about
// it; the two methods below filter on the decision. PrefixeActuel travels with the line so that
// AppliquerAnneeSuivante can notice a counter changed in between.
QVector<TxAnneeSuivante> TxCompteurs::AnneeSuivante(DateHeure date)
{
    QVector<TxAnneeSuivante> r;
    for (const TxCompteur& c : Lister()) {
        TxAnneeSuivante a;
        if (!PrefixeAnneeSuivante(c.Prefixe, date, a.PrefixePropose, a.AVerifier, a.Echue))
            continue;
        a.Code = c.Code;
        a.Libelle = c.Libelle;
        a.Categorie = c.Categorie;
        a.Longueur = c.Longueur;
        a.PrefixeActuel = c.Prefixe;
        a.ValeurActuelle = c.Valeur;
        // The next year's series may already exist. Without one the value is 0 and the first
        // number proposed is 1; a series standing at 12 goes on with 13.
        a.ValeurProposee = ValeurSerie(c.Code, a.PrefixePropose, a.SerieExistante);
        a.ProchainPropose = FormaterNumero(a.PrefixePropose, c.Longueur, a.ValeurProposee + 1);
        const TxDecisionAnnee d = LireAnneePrevue(c.Code, c.Prefixe);
        a.Prevu = d.Prevu;
        a.PrevuPar = d.PrevuPar;
        a.PrevuLe = d.PrevuLe;
        a.Ecarte = d.Ecarte;
        r.push_back(a);
    }
    return r;
}

QVector<TxAnneeSuivante> TxCompteurs::AnneeSuivanteAProposer(DateHeure date)
{
    QVector<TxAnneeSuivante> r;
    for (const TxAnneeSuivante& a : AnneeSuivante(date))
        if (!a.Prevu && !a.Ecarte)
            r.push_back(a);
    return r;
}

// A change planned in December stays out of this list until the year has turned, since Echue is
// false as long as the prefix carries the current year.
QVector<TxAnneeSuivante> TxCompteurs::AnneeSuivanteAConfirmer(DateHeure date)
{
    QVector<TxAnneeSuivante> r;
    for (const TxAnneeSuivante& a : AnneeSuivante(date))
        if (a.Prevu && a.Echue)
            r.push_back(a);
    return r;
}

// Gives one result per line, in the order received. The try block sits inside the loop, so a
// counter that fails is reported in its own result and the following ones are still handled.
QVector<TxResultatAnneeSuivante> TxCompteurs::AppliquerAnneeSuivante(const QVector<TxAnneeSuivante>& lignes)
{
    QVector<TxResultatAnneeSuivante> r;
    for (const TxAnneeSuivante& a : lignes) {
        TxResultatAnneeSuivante res;
        res.Code = a.Code;
        res.Libelle = a.Libelle;
        res.PrefixeAvant = a.PrefixeActuel;
        res.PrefixeApres = a.PrefixePropose;
        try {
            const TxCompteur c = Lire(a.Code);
            // The lines may have been on screen for a while. If the counter has left the series
            // they were computed from, changing it now would undo someone else's choice.
            if (!EgauxSansCasse(c.Prefixe, a.PrefixeActuel)) {
                res.Message = Format(Traduire("Sa série a changé depuis la proposition - c'est maintenant %s : rien n'est fait."),
                                     {LibelleSerie(c.Prefixe)});
            } else {
                ChangerSerie(a.Code, a.PrefixePropose, MotifAnneeSuivante);
                res.ProchainApres = Lire(a.Code).Prochain;
                res.Reussi = true;
            }
        } catch (const std::exception& e) {
            // The French sentence for the report, the raw text to the log.
            res.Reussi = false;
            res.Message = TxConnexion::TraduireErreurOuMessage(e);
        }
        r.push_back(res);
    }
    return r;
}

// Compares the year of a document with the year in the counter's prefix. Ecart stays eaAucun when
// the date is empty, the counter is unknown, the prefix bears no year, or the change was set aside
// for this prefix.
TxSituationAnnee TxCompteurs::SituationAnnee(const QString& code, DateHeure datePiece)
{
    TxSituationAnnee s;
    if (datePiece.Jours() <= 0 || !Existe(code))
        return s;
    const TxCompteur c = Lire(code);
    QString radical;
    int32_t annee = 0, chiffres = 0;
    if (!AnneeDuPrefixe(c.Prefixe, radical, annee, chiffres))
        return s;
    const TxDecisionAnnee d = LireAnneePrevue(c.Code, c.Prefixe);
    if (d.Ecarte)
        return s;
    // Letters before the digits: followed only once the user planned it.
    if (!radical.isEmpty() && !d.Prevu)
        return s;
    s.AnneePiece = datePiece.Annee();
    if (chiffres == 4) {
        s.AnneeCompteur = annee;
    } else {
        // A two-digit year is first placed in the document's century, then moved by 100 when that
        // lands more than 50 years away. Document of 2100, prefix year 99: 2199 is 99 years ahead,
        // so it becomes 2099 and the counter is one year late.
        s.AnneeCompteur = s.AnneePiece / 100 * 100 + annee;
        if (s.AnneeCompteur - s.AnneePiece > 50)
            s.AnneeCompteur -= 100;
        else if (s.AnneePiece - s.AnneeCompteur > 50)
            s.AnneeCompteur += 100;
    }
    s.Code = c.Code;
    s.Libelle = c.Libelle;
    s.PrefixeActuel = c.Prefixe;
    s.ProchainActuel = c.Prochain;
    s.Prevu = d.Prevu;
    s.PrevuPar = d.PrevuPar;
    s.PrevuLe = d.PrevuLe;
    // Just a gap of exactly one year is reported, and a proposal is filled in only when the
    // counter is behind. With a wider gap, Ecart stays eaAucun although the years are filled in.
    if (s.AnneePiece == s.AnneeCompteur + 1) {
        s.Ecart = eaCompteurEnRetard;
        s.PrefixePropose = PrefixeDeLAnneeSuivante(radical, annee, chiffres);
        s.ProchainPropose = FormaterNumero(s.PrefixePropose, c.Longueur, ValeurSerie(c.Code, s.PrefixePropose) + 1);
    } else if (s.AnneeCompteur == s.AnneePiece + 1) {
        s.Ecart = eaCompteurEnAvance;
    }
    return s;
}

// Applies the proposal of a situation read earlier and returns the number that will come next.
// With confirmation, the journal reason also tells who planned the change and when, and a notice
// is left for LireAvisAnnee.
QString TxCompteurs::PasserAnnee(const TxSituationAnnee& situation, bool confirmation)
{
    const TxCompteur c = Lire(situation.Code);
    // The situation may be out of date: the change is refused if the counter is no longer on the
    // prefix the user was shown.
    if (!EgauxSansCasse(c.Prefixe, situation.PrefixeActuel))
        throw EZov(MessageSerieChangee(c.Prefixe));
    // Journal texts are kept as written, untranslated.
    QString motif = MotifAnneeSuivante;
    if (confirmation) {
        const QString le = situation.PrevuLe.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
        motif = situation.PrevuPar.isEmpty()
            ? Format(QStringLiteral("%s, prévue le %s"), {MotifAnneeSuivante, le})
            : Format(QStringLiteral("%s, prévue par %s le %s"), {MotifAnneeSuivante, situation.PrevuPar, le});
        // Cut at the end, so a long user name cannot push the reason past MotifMax and the opening
        // words that LireAvisAnnee searches for remain.
        motif = motif.left(MotifMax);
    }
    ChangerSerie(c.Code, situation.PrefixePropose, motif);
    // Written after ChangerSerie, so an exception there leaves no notice. It holds just the user
    // and the day; the changed counters are found in the journal by that day, which lets several
    // confirmations of one day share a notice.
    if (confirmation)
        TxPreferences::Ecrire(CleAvis, Format(QStringLiteral("%d;%s"), {UtilisateurSession(), EnAaaammjj(Aujourdhui())}));
    return Lire(c.Code).Prochain;
}

TxDecisionAnnee TxCompteurs::LireAnneePrevue(const QString& code, const QString& prefixeActuel)
{
    TxDecisionAnnee d;
    const QStringList champs = PreferenceDirecte(CleDecision(code)).split(u';');
    const QString premier = Rogner(champs.value(0));
    // The user and the date are optional: a bare "OUI" still counts as planned, with PrevuPar and
    // PrevuLe left empty.
    if (EgauxSansCasse(premier, QStringLiteral("OUI"))) {
        d.Prevu = true;
        if (champs.size() > 1)
            d.PrevuPar = NomUtilisateur(Rogner(champs[1]).toInt());
        if (champs.size() > 2)
            d.PrevuLe = DepuisAaaammjj(Rogner(champs[2]));
    } else if (EgauxSansCasse(premier, QStringLiteral("NON"))) {
        // A refusal holds only for the prefix it was given on. "NON;FA25" sets the change aside
        // while the counter is on FA25 and has no effect once it is on FA26, so next year's change
        // is proposed again.
        d.Ecarte = champs.size() > 1 && EgauxSansCasse(Rogner(champs[1]), Rogner(prefixeActuel));
    }
    return d;
}

void TxCompteurs::MarquerAnneePrevue(const QString& code)
{
    const QString cle = CleDecision(code);
    // A plan already recorded is kept, with its first user and date. A "NON" does not stop the
    // write and is replaced.
    if (PreferenceDirecte(cle).startsWith(QLatin1String("OUI"), Qt::CaseInsensitive))
        return;
    TxPreferences::Ecrire(cle, Format(QStringLiteral("OUI;%d;%s"), {UtilisateurSession(), EnAaaammjj(Aujourdhui())}));
}

void TxCompteurs::EcarterAnnee(const QString& code, const QString& prefixeActuel)
{
    // The prefix is stored with the refusal because LireAnneePrevue compares it with the counter's
    // current one. A plan recorded earlier under the same key is lost.
    TxPreferences::Ecrire(CleDecision(code), QStringLiteral("NON;") + Rogner(prefixeActuel));
}

QVector<TxChoixRappel> TxCompteurs::ChoixRappel(DateHeure date)
{
    const QDate b = DateOuAujourdhui(date).VersDate();
    // Counts five working days starting from the day after b: from an ordinary Friday this reaches
    // the Friday after.
    QDate cinq = b;
    for (int n = 0; n < 5;) {
        cinq = cinq.addDays(1);
        if (JourOuvre(cinq))
            ++n;
    }
    // The year whose December the choices refer to. From January to June it is the previous one:
    // in January 2026, saison is 2025, so the December dates are past and drop out while the
    // January 2026 ones can still be offered.
    const int saison = b.month() < 7 ? b.year() - 1 : b.year();
    // Order matters, as the first of two equal dates is kept below. The end of December moves back
    // to a working day so that it stays within the year; the other fixed dates move forward.
    const struct {
        const char* Code;
        QString Libelle;
        QDate Date;
    } choix[] = {
        {"5J", Traduire("Dans 5 jours ouvrés"), cinq},
        {"MIDEC", Traduire("Mi-décembre"), VersOuvre(QDate(saison, 12, 15), 1)},
        {"FINDEC", Traduire("Fin décembre"), VersOuvre(QDate(saison, 12, 30), -1)},
        {"JANV", Traduire("À la reprise de janvier"), VersOuvre(QDate(saison + 1, 1, 2), 1)},
        {"MIJANV", Traduire("Mi-janvier"), VersOuvre(QDate(saison + 1, 1, 15), 1)},
    };
    QVector<TxChoixRappel> r;
    for (const auto& c : choix) {
        if (c.Date <= b)
            continue;
        // On Monday 8 December 2025, five working days lead to Monday 15 December, which is also
        // mid-December: only "5J" is offered.
        if (std::any_of(r.cbegin(), r.cend(), [&](const TxChoixRappel& x) { return x.Date.VersDate() == c.Date; }))
            continue;
        r.push_back({QString::fromLatin1(c.Code), c.Libelle, DateHeure::Depuis(c.Date)});
    }
    return r;
}

// An absent or malformed preference gives an empty date, which stands for no reminder.
DateHeure TxCompteurs::DateRappel() { return DepuisAaaammjj(PreferenceDirecte(CleRappel)); }

void TxCompteurs::FixerRappel(DateHeure date)
{
    // An empty date removes the preference instead of storing a text that DepuisAaaammjj could not
    // read back.
    if (date.Jours() <= 0)
        TxPreferences::Supprimer(CleRappel);
    else
        TxPreferences::Ecrire(CleRappel, EnAaaammjj(date));
}

// Returns false, with avis emptied, when there is no notice or its date cannot be read. A notice
// whose user is unknown is still returned, with an empty name.
bool TxCompteurs::LireAvisAnnee(TxAvisAnnee& avis)
{
    avis = TxAvisAnnee();
    const QString valeur = PreferenceDirecte(CleAvis);
    if (valeur.isEmpty())
        return false;
    const QStringList champs = valeur.split(u';');
    const DateHeure date = DepuisAaaammjj(Rogner(champs.value(1)));
    if (date.Jours() <= 0)
        return false;
    avis.Utilisateur = NomUtilisateur(Rogner(champs.value(0)).toInt());
    avis.Date = date;
    QStringList lignes;
    // Keeps the journal rows of that day whose reason starts with the roll-over text and goes on
    // after it, which are the confirmed changes. A reason equal to the bare text comes from a
    // change the user made directly and needs no notice.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT C.LIBELLE, J.ANCIEN_PREFIXE, J.NOUVEAU_PREFIXE FROM COMPTEURS_JOURNAL J "
        "JOIN COMPTEURS C ON C.CODE = J.CODE WHERE CAST(J.HORODATAGE AS DATE) = :D "
        "AND J.MOTIF STARTING WITH :M AND J.MOTIF <> :M ORDER BY J.ID_JOURNAL"));
    q->Lier(QStringLiteral("D"), date.VersDate());
    q->Lier(QStringLiteral("M"), MotifAnneeSuivante);
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        lignes << Format(QStringLiteral("  %s : %s → %s"), {Rogner(q->Champ(0).Texte()), Rogner(q->Champ(1).Texte()),
                                                           Rogner(q->Champ(2).Texte())});
    avis.Lignes = lignes.join(QStringLiteral("\r\n"));
    return true;
}

void TxCompteurs::EffacerAvisAnnee() { TxPreferences::Supprimer(CleAvis); }

} // namespace zov
