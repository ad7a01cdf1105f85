// The payment-terms screens: the list of terms and the form whose grid
// holds the due dates, each its part of the amount and the rule of its date.
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/PageBanque.h"

#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/payments/Financier.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/ListeReference.h"

#include <cmath>

namespace zov {

namespace {

// Column indexes of the grid. They follow the order of the list given to DefinirColonnes, and
// LireCellule and EcrireCellule switch on them, so a column added or moved must change in both
// places.
enum { cPart, cJours, cFdm, cJour, cDate };

// Two decimals, as the part column shows: 33.333 becomes 33.33.
double Arrondi2(double v) { return std::round(v * 100.0) / 100.0; }

// "0.##" with the program's decimal comma.
QString Part(double v) { return NombreCourt(v); }

// A sum of doubles carries binary rounding noise, so callers compare it with 100 within 0.005 and
// not by equality. Parts of 33.33, 33.33 and 33.34 pass; three times 33.33 makes 99.99 and is
// refused.
double SommeParts(const QVector<TxLigneMode>& lignes)
{
    double s = 0;
    for (const TxLigneMode& l : lignes)
        s += l.Pourcentage;
    return s;
}

// Terms whose lines are the entered rows, the header term that of the first.
TxModeReglement TermesDe(const QVector<TxLigneMode>& lignes)
{
    // The lines are renumbered from 1 in the order given, whatever order numbers they carried.
    // With no line, the header keeps the defaults of TxModeReglement.
    TxModeReglement m;
    m.Lignes = lignes;
    for (int i = 0; i < m.Lignes.size(); ++i)
        m.Lignes[i].Ordre = i + 1;
    if (!lignes.isEmpty()) {
        m.NbJours = lignes.first().NbJours;
        m.FinDeMois = lignes.first().FinDeMois;
        m.JourPaiement = lignes.first().JourPaiement;
    }
    return m;
}

QString Jour(DateHeure d) { return FormaterDateCourte(d.VersDate()); }

// The entry with the empty code must stay first: Charger falls back on index 0 when the code of
// the terms has no place in the list.
QVector<TxCodeLibelle> MoyensNorme()
{
    const char* const n[][2] = {{"", "Celui de la société"}, {"58", "Virement SEPA"}, {"59", "Prélèvement SEPA"},
                                {"20", "Chèque"},            {"30", "Virement"},      {"42", "Paiement sur compte"},
                                {"48", "Carte bancaire"},    {"49", "Prélèvement"},   {"10", "Espèces"}};
    QVector<TxCodeLibelle> r;
    for (const auto& e : n)
        r.push_back(Element(QString::fromLatin1(e[0]), Traduire(QString::fromUtf8(e[1]))));
    return r;
}

} // namespace

// The order number is not looked at. A row typed as all zeros counts as empty, so it shows blank
// and is not saved; a row of 0 % at 30 days is not empty, and Valider refuses it.
bool LigneModeVide(const TxLigneMode& l)
{
    return l.Pourcentage == 0 && l.NbJours == 0 && !l.FinDeMois && l.JourPaiement == 0;
}

// Reads what a user types or pastes: "33,5 %" gives 33.5. Blank text is a valid 0, which is how
// clearing a cell resets its value.
bool LireNombreEcheance(const QString& texte, double& valeur)
{
    QString t = Rogner(texte);
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u'%');
    t.replace(u',', u'.');
    if (t.isEmpty()) {
        valeur = 0;
        return true;
    }
    bool ok = false;
    valeur = t.toDouble(&ok);
    return ok && std::isfinite(valeur);
}

// One sentence for the state of the rows, tested in this order: no row, parts that do not make
// 100, a single due date, several. An invoice date is worked out only for terms that are complete.
QString ApercuMode(const QVector<TxLigneMode>& lignes, const QDate& jour)
{
    if (lignes.isEmpty())
        return Traduire("Aucune échéance : une ligne, au moins, à 100 %.");
    const double somme = SommeParts(lignes);
    if (std::abs(somme - 100) > 0.005)
        return Format(Traduire("Les parts font %s %% : il faut 100 %%."), {Part(somme)});
    const TxModeReglement m = TermesDe(lignes);
    const DateHeure aujourdhui = DateHeure::Depuis(jour);
    // With one line the due date itself is shown, computed by the same DateDeLigne as the grid's
    // last column, so the two agree.
    if (lignes.size() == 1)
        return Format(Traduire("Une facture du %s serait échue le %s (%s)."),
                      {Jour(aujourdhui), Jour(TxEcheancier::DateDeLigne(aujourdhui, lignes.first())), m.LibelleEcheance()});
    return Format(Traduire("Une facture du %s se paierait en %d fois (%s)."),
                  {Jour(aujourdhui), int(lignes.size()), m.LibelleEcheance()});
}

// ----- The list ------------------------------------------------------------------------------

namespace {

// The form refuses terms customers carry after its question, in its own words.
TxServiceReference ServiceModesReglement()
{
    // Shared by the list and the form, so both delete and test a code through the same calls.
    TxServiceReference s;
    s.Supprimer = [](const QString& cle) { TxModesReglement::Supprimer(cle); };
    s.Existe = [](const QString& cle) { return TxModesReglement::Existe(cle); };
    s.Liste = QStringLiteral("modesreglement");
    return s;
}

TxListeReference ListeModesReglement()
{
    TxListeReference d;
    d.Titre = Traduire("Modes de règlement");
    d.CleFiche = QStringLiteral("PARAM.REGLEMENTS.FICHE");
    d.Singulier = Traduire("mode de règlement");
    d.Pluriel = Traduire("modes de règlement");
    // CasOuiNon is applied to the two flags and each keeps its own name through AS, since the
    // columns below find their data by these names and declare them as text.
    d.Sql = [] {
        return QStringLiteral("SELECT CODE, LIBELLE, NB_JOURS, ") + CasOuiNon(QStringLiteral("FIN_DE_MOIS"))
               + QStringLiteral(" AS FIN_DE_MOIS, JOUR_PAIEMENT, ") + CasOuiNon(QStringLiteral("ACTIF"))
               + QStringLiteral(" AS ACTIF FROM MODES_REGLEMENT");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true},
                  {QStringLiteral("NB_JOURS"), Traduire("Jours"), tcEntier, 80},
                  {QStringLiteral("FIN_DE_MOIS"), Traduire("Fin de mois"), tcTexte, 100},
                  {QStringLiteral("JOUR_PAIEMENT"), Traduire("Jour de paiement"), tcEntier, 120},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Regles = [](TxListeReglesCouleur& regles) { GriserInactifs(regles); };
    // Assigned before Refus is set: the assignment replaces the whole service and would wipe a
    // refusal set earlier.
    d.Service = ServiceModesReglement();
    // A count that cannot be read is told by the list, like a failed delete.
    d.Service.Refus = RefusSiPorte(&TxModesReglement::NbUtilisations, [](int32_t n) {
        return Denombrer(n,
                         QStringLiteral("Ce mode de règlement est utilisé par %d client : il ne peut pas être supprimé. "
                                        "Décochez « Actif » pour cesser de le proposer."),
                         QStringLiteral("Ce mode de règlement est utilisé par %d clients : il ne peut pas être supprimé. "
                                        "Décochez « Actif » pour cesser de le proposer."));
    });
    return d;
}

} // namespace

TxVueModesReglement::TxVueModesReglement(QWidget* parent) : TxVueListeReference(ListeModesReglement(), parent) {}

// The key of a row is its CODE, so the query must go on selecting that column.
QString TxVueModesReglement::CleDeLigne(int ligne) { return Source()->Valeur(ligne, QStringLiteral("CODE")); }

// ----- The form ------------------------------------------------------------------------------

TxVueFicheModeReglement::TxVueFicheModeReglement(QWidget* parent) : TxVueFicheReference(ServiceModesReglement(), parent)
{
    SetTitre(Traduire("Fiche mode de règlement"));
    SetTitres({.Nouveau = Traduire("Nouveau mode de règlement"), .NouvelOnglet = Traduire("Nouveau règlement"),
               .Objet = TxObjet::Le(Traduire("mode de règlement")), .OngletParCode = true});
    SetMessagesCode({Traduire("Il ne pourra plus changer"), {}, {}});
    QWidget* p = AjouterPage(this, Traduire("Général"), 690, 440, GlypheBanque, Qt::ScrollBarAsNeeded);
    AjouterCode(p, 20, 20, 220, 20, true);
    AjouterLibelle(p, 260, 20, 420, 200);
    // Two lines: the help and the preview are read whole, never cut.
    auto* eti = xPlacer(new TZov_Etiquette, p, 20, 96, 660, 36);
    eti->SetRole(TxRoleTexte::rtFaible);
    eti->SetMultiligne(true);
    eti->SetTexte(Traduire("Les échéances : la part de chacune et le calcul de sa date ; la dernière prend le reste au "
                           "centime. Tabuler depuis la dernière cellule ouvre la suivante."));
    FTab = xPlacer(new TZov_Tableau, p, 20, 136, 660, 130);
    FTab->setObjectName(QStringLiteral("Echeances"));
    FTab->SetLignesLibres(true);
    FTab->SetMessageVide(Traduire("Aucune échéance."));
    TxColonneTableau part = ColonneTableau(QStringLiteral("PART"), Traduire("Part (%)"), 90, ceNombre);
    part.Decimales = 2;
    // The maxima of the number columns (100, 999 and 31) are tested again in EcrireCellule; a
    // limit changed here must change there too.
    part.Maximum = 100;
    part.Droite = true;
    TxColonneTableau jours = ColonneTableau(QStringLiteral("JOURS"), Traduire("Délai (jours)"), 110, ceNombre);
    jours.Maximum = 999;
    jours.Droite = true;
    TxColonneTableau fdm = ColonneTableau(QStringLiteral("FDM"), Traduire("Fin de mois"), 100, ceCase);
    TxColonneTableau jour = ColonneTableau(QStringLiteral("JOUR"), Traduire("Jour de paiement"), 130, ceNombre);
    jour.Maximum = 31;
    jour.Droite = true;
    TxColonneTableau date = ColonneTableau(QStringLiteral("DATE"), Traduire("Facture du jour"), 120, ceFige);
    FTab->DefinirColonnes({part, jours, fdm, jour, date});
    // The rows live in FLignes and the table reaches them through these callbacks. Code that
    // changes FLignes must therefore update the row count and refresh the table, as Reafficher
    // does.
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) { return EcrireCellule(r, c, v, m); };
    FTab->OnNouvelleLigne = [this](QObject*) { return AssurerLigneLibre(); };
    // A row index outside FLignes counts as empty, which also keeps the access that follows within
    // bounds.
    FTab->OnLigneVide = [this](QObject*, int r) { return r < 0 || r >= FLignes.size() || LigneModeVide(FLignes[r]); };
    FTab->OnLigneChangee = [this](QObject*, int) { MajRetirer(); };
    FBtRetirer = xPlacer(new TZov_Bouton, p, 20, 272, 200, 32);
    FBtRetirer->setObjectName(QStringLiteral("Retirer"));
    FBtRetirer->SetGenre(TxGenreBouton::gbDiscret);
    FBtRetirer->SetLibelle(Traduire("Retirer l'échéance"));
    FBtRetirer->SetGlyphe(59213);
    FBtRetirer->OnClick = [this](QObject*) { RetirerEcheance(); };
    FEtiApercu = xPlacer(new TZov_Etiquette, p, 20, 310, 660, 40);
    FEtiApercu->SetMultiligne(true);
    FEtiApercu->setObjectName(QStringLiteral("Apercu"));
    FLsMoyen = xPlacer(new TZov_ListeDeroulante, p, 360, 356, 320, 72);
    FLsMoyen->setObjectName(QStringLiteral("Moyen"));
    FLsMoyen->SetTitre(Traduire("Moyen de paiement (facture électronique)"));
    // No blank entry is asked for, because MoyensNorme already brings its own choice with an empty
    // code.
    FLsMoyen->SetAvecVide(false);
    FLsMoyen->SetAvecCode(false);
    FCbActif = CasePlacee(p, "Actif", Traduire("Proposé à la saisie"), 20, 380, 320);
    DefinirTailleNaturelle(700, 540);
    SurveillerControles(this);
}

// Empty rows are dropped wherever they stand, not only the free one at the end. An index in the
// result may thus differ from the row in the grid: 50, empty, 50, empty gives two lines.
QVector<TxLigneMode> TxVueFicheModeReglement::LignesSaisies() const
{
    QVector<TxLigneMode> r;
    for (const TxLigneMode& l : FLignes)
        if (!LigneModeVide(l))
            r.push_back(l);
    return r;
}

void TxVueFicheModeReglement::Charger(const QString& cle)
{
    // An empty key opens new terms; otherwise they are read from their code.
    FMode = cle.isEmpty() ? TxModesReglement::Nouveau() : TxModesReglement::Lire(cle);
    FLsMoyen->Definir(MoyensNorme());
    // A negative index, for a code not found, is brought back to the first entry.
    FLsMoyen->SetIndexElement(std::max(0, FLsMoyen->IndexDuCode(FMode.MoyenNorme)));
    ChCode()->SetTexte(FMode.Code);
    ChLibelle()->SetTexte(FMode.Libelle);
    FCbActif->SetCoche(FMode.Actif);
    FigerCode(FMode.Existant, Traduire("Figé : les documents le portent"));
    FLignes = FMode.Lignes;
    // Terms without a line start with one row of 100 % and no delay, which already satisfies
    // Valider.
    if (FLignes.isEmpty()) {
        TxLigneMode l;
        l.Ordre = 1;
        l.Pourcentage = 100;
        FLignes.push_back(l);
    }
    // A cell still being typed belongs to the old rows, so it is dropped before the new ones show.
    // The steps of Reafficher are spelled out here rather than called, because it would mark the
    // form as modified.
    FTab->AbandonnerSaisie();
    FTab->SetLectureSeule(Consultation());
    AssurerLigneLibre();
    FTab->Rafraichir();
    FBtRetirer->setEnabled(false);
    MajApercu();
}

// Keeps one empty row at the end to type in, except in consultation. Only the last row is tested,
// so an empty row in the middle does not count. The row count is set in both cases, as a removal
// also changes it; the result tells whether a row was added.
bool TxVueFicheModeReglement::AssurerLigneLibre()
{
    bool ajoutee = false;
    if (!Consultation() && (FLignes.isEmpty() || !LigneModeVide(FLignes.last()))) {
        FLignes.push_back(TxLigneMode());
        ajoutee = true;
    }
    FTab->SetNbLignes(int(FLignes.size()));
    return ajoutee;
}

QString TxVueFicheModeReglement::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxLigneMode& l = FLignes[r];
    // The free row shows blank cells rather than zeros and a computed date.
    if (LigneModeVide(l))
        return {};
    switch (c) {
    case cPart: return Part(l.Pourcentage);
    case cJours: return QString::number(l.NbJours);
    case cFdm: return l.FinDeMois ? QStringLiteral("1") : QStringLiteral("0");
    // A payment day of 0 means none, and shows as blank.
    case cJour: return l.JourPaiement > 0 ? QString::number(l.JourPaiement) : QString();
    // Computed at each reading for an invoice dated today, and never stored.
    case cDate: return Jour(TxEcheancier::DateDeLigne(DateHeure::Depuis(JourCourant()), l));
    default: return {};
    }
}

// Checks and stores one typed cell. A refused value leaves the row's field as it was and gives its
// reason in message; consultation and the date column refuse without a message.
bool TxVueFicheModeReglement::EcrireCellule(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    if (r < 0 || Consultation())
        return false;
    while (r >= FLignes.size())
        FLignes.push_back(TxLigneMode());
    // Taken after the loop, since push_back may move the rows in memory. For the same reason it
    // must not be used after Reafficher, which can add a row.
    TxLigneMode& l = FLignes[r];
    double v = 0;
    const bool nombre = LireNombreEcheance(texte, v);
    switch (c) {
    case cPart:
        if (!nombre || v < 0 || v > 100) {
            message = Traduire("Une part entre 0 et 100 % est attendue.");
            return false;
        }
        l.Pourcentage = Arrondi2(v);
        break;
    case cJours:
        // The comparison with floor refuses fractions: 30 passes, 30.5 does not.
        if (!nombre || v < 0 || v > 999 || v != std::floor(v)) {
            message = Traduire("Un nombre de jours entier est attendu.");
            return false;
        }
        l.NbJours = int32_t(v);
        break;
    case cFdm: l.FinDeMois = Rogner(texte) == QLatin1String("1"); break;
    case cJour:
        if (!nombre || v < 0 || v > 31 || v != std::floor(v)) {
            message = Traduire("Un jour du mois, de 1 à 31, ou rien.");
            return false;
        }
        l.JourPaiement = int32_t(v);
        break;
    default: return false;
    }
    // With a first row at 50 %, typing 60 days in the second gives it the other 50 %. If the
    // others already reach 100, the part stays at 0 and Valider asks for it. The part column is
    // left out, so that a 0 typed there is kept.
    if (c != cPart && l.Pourcentage == 0 && !LigneModeVide(l)) {
        // A row given a term takes what the others leave.
        double autres = 0;
        for (int i = 0; i < FLignes.size(); ++i)
            if (i != r)
                autres += FLignes[i].Pourcentage;
        // Rounded because the subtraction can leave binary noise: 100 less 66.66 must give 33.34
        // exactly as typed parts are stored.
        const double reste = Arrondi2(100 - autres);
        if (reste > 0)
            l.Pourcentage = reste;
    }
    Reafficher();
    return true;
}

// What follows any change to the rows. The free row comes first, because it sets the row count the
// refresh relies on.
void TxVueFicheModeReglement::Reafficher()
{
    AssurerLigneLibre();
    FTab->Rafraichir();
    MajApercu();
    MajRetirer();
    MarquerModifiee();
}

void TxVueFicheModeReglement::MajRetirer()
{
    const int r = FTab->LigneCourante();
    FBtRetirer->setEnabled(!Consultation() && r >= 0 && r < FLignes.size() && !LigneModeVide(FLignes[r]));
}

void TxVueFicheModeReglement::RetirerEcheance()
{
    // Text still being typed is dropped first, so that it cannot land in the row that moves up to
    // the removed index.
    FTab->AbandonnerSaisie();
    const int r = FTab->LigneCourante();
    if (Consultation() || r < 0 || r >= FLignes.size() || LigneModeVide(FLignes[r]))
        return;
    FLignes.removeAt(r);
    Reafficher();
}

void TxVueFicheModeReglement::MajApercu() { FEtiApercu->SetTexte(ApercuMode(LignesSaisies(), JourCourant())); }

// Holds only the code and the terms built from the grid; the label, the active flag and the means
// of payment are not in it, and Ecrire takes them from their controls.
TxModeReglement TxVueFicheModeReglement::ModeSaisi() const
{
    TxModeReglement m = TermesDe(LignesSaisies());
    m.Code = FMode.Code;
    return m;
}

bool TxVueFicheModeReglement::Valider()
{
    // The code is tested for new terms only: existing ones would always find their own.
    if (!FMode.Existant && RefuserCodePris(Rogner(ChCode()->Texte())))
        return false;
    // Ends the cell being typed before the rows are read, so that the checks below and Ecrire work
    // on what the user sees.
    if (!FTab->ValiderSaisie())
        return false;
    const QVector<TxLigneMode> lignes = LignesSaisies();
    // Tested before the sum, which would not catch it: 100 % plus a row of 0 % at 30 days still
    // makes 100.
    for (const TxLigneMode& l : lignes)
        if (l.Pourcentage <= 0) {
            Alerter(TraduirePhrase("Une échéance sans part : donnez-lui sa part, ou retirez-la."));
            return false;
        }
    const double somme = SommeParts(lignes);
    if (lignes.isEmpty() || std::abs(somme - 100) > 0.005) {
        Alerter(Format(Traduire("Les parts des échéances font %s %% : il faut 100 %%."), {Part(somme)}));
        return false;
    }
    return true;
}

QString TxVueFicheModeReglement::Ecrire()
{
    // Starts from the terms loaded, so that fields the form does not show keep their values.
    TxModeReglement m = FMode;
    const TxModeReglement saisi = ModeSaisi();
    // The code of existing terms is never rewritten; a new one is stored trimmed and in capitals.
    if (!m.Existant)
        m.Code = Rogner(ChCode()->Texte()).toUpper();
    m.Libelle = Rogner(ChLibelle()->Texte());
    m.Lignes = saisi.Lignes;
    m.NbJours = saisi.NbJours;
    m.FinDeMois = saisi.FinDeMois;
    m.JourPaiement = saisi.JourPaiement;
    m.Actif = FCbActif->Coche();
    m.MoyenNorme = FLsMoyen->IndexElement() >= 0 ? FLsMoyen->Valeur() : QString();
    TxModesReglement::Enregistrer(m);
    ViderListesReference(Service());
    // Set only once Enregistrer has returned, so an exception from it leaves FMode as loaded. It
    // must precede the reload, which takes its key from FMode.
    FMode = m;
    ExecuterEnChargement([this] { Charger(FMode.Code); });
    return FMode.Code;
}

// Customers are counted at the moment of deletion, and one is enough to refuse. The lists are
// emptied only after the delete has gone through.
bool TxVueFicheModeReglement::SupprimerFiche()
{
    const int32_t n = TxModesReglement::NbUtilisations(FMode.Code);
    if (n > 0) {
        // An explained refusal: what did not happen, the terms named by their code.
        Alerter(PhraseAvecRaison(
            EchecDe(Traduire("La suppression"), TxObjet::Le(Traduire("mode de règlement") + u' ' + FMode.Code)),
            Denombrer(n,
                      QStringLiteral("Ce mode de règlement est utilisé par %d client : il ne peut pas être supprimé. "
                                     "Décochez « Proposé à la saisie » pour cesser de le proposer."),
                      QStringLiteral("Ce mode de règlement est utilisé par %d clients : il ne peut pas être supprimé. "
                                     "Décochez « Proposé à la saisie » pour cesser de le proposer."))));
        return false;
    }
    TxModesReglement::Supprimer(FMode.Code);
    ViderListesReference(Service());
    return true;
}

TxIdentiteReference TxVueFicheModeReglement::Identite() { return {FMode.Existant, FMode.Code, FMode.Libelle}; }

// Built from the rows as typed and the box as ticked, so it follows changes not yet saved.
QString TxVueFicheModeReglement::SousTitreFiche()
{
    QString s = ModeSaisi().LibelleEcheance();
    if (!FCbActif->Coche())
        s += QStringLiteral("  -  ") + Traduire("retiré de la saisie");
    return s;
}

} // namespace zov
