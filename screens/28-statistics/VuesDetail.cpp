// The four drill-down views on the frame of DetailAccueil.h.
#include "screens/28-statistics/DetailAccueil.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/payments/Financier.h"
#include "screens/28-statistics/Graphiques.h"
#include "ui/editor/ReglesPied.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QLocale>

#include <memory>

namespace zov {

namespace {

// Amounts in the summary lines and in the middle of the rings are shown without decimals; the list
// columns are formatted by their own type.
QString Z(Monnaie m) { return FormaterDecimales(m, 0); }

// Champ is read as Latin-1 and so stays plain ASCII, while Titre goes through Traduire() and may
// carry accents, as "Échéance" does.
struct TxColonneDef {
    const char* Champ;
    const char* Titre;
    TxTypeColonne Type;
    int Largeur;
};

// Appends the columns in the order given, so the initializer list is also the display order. The
// column named by protegee is marked Protegee; each of the four views passes the field its list is
// first grouped by.
void PoserColonnes(TxSourceListe& s, std::initializer_list<TxColonneDef> colonnes, const char* protegee)
{
    for (const TxColonneDef& c : colonnes) {
        TxColonneListe* col = s.AjouterColonne(QString::fromLatin1(c.Champ), Traduire(c.Titre), c.Type, c.Largeur);
        // qstrcmp compares the characters. Comparing the pointers would depend on whether two
        // equal literals share one address.
        if (qstrcmp(c.Champ, protegee) == 0)
            col->Protegee = true;
    }
}

// The reset result a figures task fills, shared with the task.
template <class R>
struct TxResultat {
    // Written by the reading lambda and read by the one that fills the view. Both hold a copy of
    // the same shared_ptr, so the value outlives ChargerVentes().
    R Valeur;
};

} // namespace

// ----- Sales of a customer or an article ---------------------------------------------

void TxVueDetailAccueil::ChargerVentes(const QString& titre, TxDetailTiers& detail, std::function<TxDetailTiers()> lire,
                                       const QString& resume)
{
    // The title passed in is provisional: it shows until the figures arrive with a name of their
    // own.
    SetTitre(titre);
    lblNom->SetTexte(Titre());
    // The list doesn't wait for the figures. Its SQL depends on the ids, the period and the
    // filter, not on detail.
    RechargerListe();
    auto r = std::make_shared<TxResultat<TxDetailTiers>>();
    // An emptied detail that carries the current period is what r holds until lire() has returned
    // and replaced the whole value.
    r->Valeur.Vider();
    r->Valeur.Periode = FPeriode;
    // lire runs apart from the code that fills the view, so it must work on copies. Both callers
    // capture the id, the exclusions and the period by value and touch no field of the view.
    LireAPart([r, lire = std::move(lire)] { r->Valeur = lire(); },
              [this, r, &detail, resume] {
                  // detail is captured by reference and written after ChargerVentes() has
                  // returned: it must be a member of the view, as FDetail is, and never a local
                  // variable.
                  detail = r->Valeur;
                  // Without a name in the result, the provisional title stays, for instance
                  // "Autres clients".
                  if (!detail.Nom.isEmpty()) {
                      SetTitre(detail.Nom);
                      lblNom->SetTexte(detail.Nom);
                  }
                  // The caller's template takes these five values in this order: period, total,
                  // currency, number of documents, noun. "%s : %s %s HT facturés, %d %s" fits; a
                  // translation that moved a marker would put a value in the wrong place.
                  lblResume->SetTexte(Format(resume, {FPeriode.Libelle(), Z(detail.Total), DeviseSociete(), detail.NbPieces,
                                                      TraduirePluriel(QStringLiteral("facture ou avoir"),
                                                                      QStringLiteral("factures et avoirs"), detail.NbPieces)}));
                  PoserBarres(detail.CaParMois, detail.MoisLibelles);
                  // The middle of the ring shows the sum of the slices drawn, not detail.Total, so
                  // the number agrees with what surrounds it.
                  Monnaie total;
                  for (const TxPart& p : detail.Repartition)
                      total += p.Montant;
                  PoserAnneau(detail.Repartition, Z(total), DeviseSociete() + QStringLiteral(" HT"));
              });
}

// ----- One customer or the others ---------------------------------------------------

void TxVueDetailTiers::Ouvrir(int32_t idTiers, const TxPeriode& periode)
{
    // Charger() and SqlListe() read these fields, so they are set before Demarrer().
    FIdTiers = idTiers;
    FPeriode = periode;
    Demarrer();
}

void TxVueDetailTiers::OuvrirAutres(const QVector<int32_t>& exclus, const TxPeriode& periode)
{
    // A non-empty FExclus is what puts the view in its "others" mode, here and in the article
    // view. exclus must therefore hold at least one id: with an empty list the view would look for
    // the single customer 0.
    FIdTiers = 0;
    FExclus = exclus;
    FPeriode = periode;
    Demarrer();
}

void TxVueDetailTiers::Construire()
{
    // PoserColonnes() and the texts below must be applied once. The columns are appended, so a
    // second pass would add them again.
    if (FConstruit)
        return;
    TxVueDetailAccueil::Construire();
    FCarteBarres->SetTitre(Traduire("Chiffre d'affaires facturé par mois"));
    FBarres->Vide = Traduire("Aucune facture sur la période");
    FCarteAnneau->SetTitre(Traduire("Ce qu'il achète, par article"));
    FAnneau->Vide = Traduire("Aucune vente");
    FCarteListe->SetTitre(Traduire("Ses documents sur la période"));
    FCarteListe->SetSousTitre(Traduire("Un double-clic ouvre le document ; un titre tiré dans le bandeau regroupe autrement"));
    // SqlListe() chooses between two queries, and both feed these columns: a field added here has
    // to exist in each of them.
    PoserColonnes(*FSource,
                  {{"NATURE", "Nature", tcTexte, 150},
                   {"PIECE", "Document", tcTexte, 120},
                   {"DATE_PIECE", "Date", tcDate, 100},
                   {"MONTANT_HT", "HT net", tcMontant, 110},
                   {"MONTANT_TTC", "TTC", tcMontant, 110},
                   {"SUIVI", "Suivi", tcTexte, 110}},
                  "NATURE");
    // The grouping field leads the sort, so the rows of one group follow each other; inside a
    // group the latest document comes first.
    FSource->DefinirTri({{QStringLiteral("NATURE"), stCroissant}, {QStringLiteral("DATE_PIECE"), stDecroissant}});
    FSource->DefinirRegroupement({QStringLiteral("NATURE")});
    FGrille->NomLigne = Traduire("document");
    FGrille->NomLignes = Traduire("documents");
    // The grid receives the source once its columns, sort and grouping are set.
    FGrille->SetSource(FSource.get());
    lblVide->SetTexte(Traduire("Aucun document sur la période."));
}

QString TxVueDetailTiers::SqlListe()
{
    // FFiltreCond goes to both queries, so a clicked slice narrows the list in either mode.
    return FExclus.isEmpty() ? xSqlPiecesTiers(FIdTiers, FPeriode, FFiltreCond) : xSqlPiecesAutresClients(FExclus, FPeriode, FFiltreCond);
}

void TxVueDetailTiers::Charger()
{
    // xNomTiers() is called at once, before the figures are requested, to give the provisional
    // title.
    ChargerVentes(FExclus.isEmpty() ? xNomTiers(FIdTiers) : Traduire("Autres clients"), FDetail,
                  [id = FIdTiers, exclus = FExclus, periode = FPeriode] {
                      // The mode is chosen by the same test as in SqlListe(), on the copied
                      // exclusions, so the figures and the list cover the same customers.
                      return exclus.isEmpty() ? xDetailTiers(id, periode) : xDetailAutresClients(exclus, periode);
                  },
                  Traduire("%s : %s %s HT facturés, %d %s"));
}

// The "others" mode has no single record to open, hence no label. ExecuterAction() follows the
// same rule through FIdTiers, which is 0 in that mode.
QString TxVueDetailTiers::LibelleAction() const { return FExclus.isEmpty() ? Traduire("Fiche du client") : QString(); }

void TxVueDetailTiers::ExecuterAction()
{
    if (FIdTiers > 0 && SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(FIdTiers), QStringLiteral("TIERS.CLIENTS"));
}

// The slices are articles, so the filter bears on the document lines (L) and not on the documents.
void TxVueDetailTiers::PartCliquee(int index) { FiltrerSurPart(FDetail.Repartition, index, QStringLiteral("L.ID_ARTICLE")); }

// ----- One article or the others ---------------------------------------------------

void TxVueDetailArticle::Ouvrir(int32_t idArticle, const TxPeriode& periode)
{
    FIdArticle = idArticle;
    FPeriode = periode;
    Demarrer();
}

void TxVueDetailArticle::OuvrirAutres(const QVector<int32_t>& exclus, const TxPeriode& periode)
{
    // The id is set to 0 so that ExecuterAction() opens no record; FExclus must not be empty, as
    // for the customers.
    FIdArticle = 0;
    FExclus = exclus;
    FPeriode = periode;
    Demarrer();
}

void TxVueDetailArticle::Construire()
{
    if (FConstruit)
        return;
    TxVueDetailAccueil::Construire();
    FCarteBarres->SetTitre(Traduire("Ventes par mois"));
    FBarres->Vide = Traduire("Aucune vente sur la période");
    FCarteAnneau->SetTitre(Traduire("Ses clients"));
    FAnneau->Vide = Traduire("Aucune vente");
    FCarteListe->SetTitre(Traduire("Les documents qui le portent"));
    FCarteListe->SetSousTitre(Traduire("Un double-clic ouvre le document ; un titre tiré dans le bandeau regroupe autrement"));
    // A row is a document line here, not a document, hence the quantity, the customer and the
    // words "ligne" and "lignes" given to the grid.
    PoserColonnes(*FSource,
                  {{"NATURE", "Nature", tcTexte, 150},
                   {"PIECE", "Document", tcTexte, 120},
                   {"DATE_PIECE", "Date", tcDate, 100},
                   {"TIERS", "Client", tcTexte, 200},
                   {"QUANTITE", "Quantité", tcDecimal, 90},
                   {"MONTANT_HT", "HT net", tcMontant, 110},
                   {"SUIVI", "Suivi", tcTexte, 110}},
                  "NATURE");
    FSource->DefinirTri({{QStringLiteral("NATURE"), stCroissant}, {QStringLiteral("DATE_PIECE"), stDecroissant}});
    FSource->DefinirRegroupement({QStringLiteral("NATURE")});
    FGrille->NomLigne = Traduire("ligne");
    FGrille->NomLignes = Traduire("lignes");
    FGrille->SetSource(FSource.get());
    lblVide->SetTexte(Traduire("Aucun document sur la période."));
}

QString TxVueDetailArticle::SqlListe()
{
    return FExclus.isEmpty() ? xSqlLignesArticle(FIdArticle, FPeriode, FFiltreCond)
                             : xSqlLignesAutresArticles(FExclus, FPeriode, FFiltreCond);
}

void TxVueDetailArticle::Charger()
{
    ChargerVentes(FExclus.isEmpty() ? xNomArticle(FIdArticle) : Traduire("Autres articles"), FDetail,
                  [id = FIdArticle, exclus = FExclus, periode = FPeriode] {
                      // Figures for the one article or for what remains outside the exclusions, by
                      // the same choice as SqlListe().
                      return exclus.isEmpty() ? xDetailArticle(id, periode) : xDetailAutresArticles(exclus, periode);
                  },
                  Traduire("%s : %s %s HT vendus, %d %s"));
}

QString TxVueDetailArticle::LibelleAction() const { return FExclus.isEmpty() ? Traduire("Fiche de l'article") : QString(); }

void TxVueDetailArticle::ExecuterAction()
{
    if (FIdArticle > 0 && SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("CATALOGUE.ARTICLES.FICHE"), QString::number(FIdArticle), QStringLiteral("CATALOGUE.ARTICLES"));
}

// The mirror of the customer view: the slices are customers, so the filter bears on the documents
// (P).
void TxVueDetailArticle::PartCliquee(int index) { FiltrerSurPart(FDetail.Repartition, index, QStringLiteral("P.ID_TIERS")); }

// ----- Overdue invoices ----------------------------------------------------------------

void TxVueDetailRetards::Ouvrir(int tranche)
{
    // Bands go from 0 to 3 and -1 stands for all of them. This view takes no period: lateness is
    // counted up to today.
    FTranche = tranche;
    Demarrer();
}

void TxVueDetailRetards::Filtrer(int tranche)
{
    // Before the view is built there is no filter list to set. The band is just kept, and
    // Construire() selects it later.
    FTranche = tranche;
    if (!FConstruit)
        return;
    PoserFiltre(QString::number(tranche));
    RechargerListe();
}

void TxVueDetailRetards::Construire()
{
    if (FConstruit)
        return;
    TxVueDetailAccueil::Construire();
    FCarteBarres->SetTitre(Traduire("Par ancienneté du retard"));
    FBarres->Vide = Traduire("Aucune facture échue");
    FCarteAnneau->SetTitre(Traduire("Par client"));
    FAnneau->Vide = Traduire("Aucune facture échue");
    FCarteListe->SetTitre(Traduire("Les factures échues"));
    FCarteListe->SetSousTitre(
        Traduire("Un double-clic ouvre la facture ; une ou plusieurs factures choisies puis « Règlement… » saisit ce qui est payé"));
    // The keys are the band numbers of xSqlTranche() written as text, plus -1 for no band. An
    // invoice 45 days late is in band 1, shown as "31 à 60 jours". If a limit changes there, these
    // labels and those of the bars in Charger() must follow.
    FFiltre->Ajouter(QStringLiteral("-1"), Traduire("Toutes les tranches"));
    FFiltre->Ajouter(QStringLiteral("0"), Traduire("1 à 30 jours"));
    FFiltre->Ajouter(QStringLiteral("1"), Traduire("31 à 60 jours"));
    FFiltre->Ajouter(QStringLiteral("2"), Traduire("61 à 90 jours"));
    FFiltre->Ajouter(QStringLiteral("3"), Traduire("Plus de 90 jours"));
    FFiltre->show();
    // Set after the entries are added, so that the band to select is already among them.
    PoserFiltre(QString::number(FTranche));
    PoserColonnes(*FSource,
                  {{"TIERS", "Client", tcTexte, 200},
                   {"PIECE", "Facture", tcTexte, 110},
                   {"DATE_PIECE", "Date", tcDate, 100},
                   {"DATE_ECHEANCE", "Échéance", tcDate, 100},
                   {"RETARD", "Retard (j)", tcEntier, 90},
                   {"NET_A_PAYER", "Net à payer", tcMontant, 120},
                   {"TRANCHE", "Ancienneté", tcTexte, 130}},
                  "TRANCHE");
    // Within a band the earliest due date comes first, so the invoices that have waited longest
    // lead.
    FSource->DefinirTri({{QStringLiteral("TRANCHE"), stCroissant}, {QStringLiteral("DATE_ECHEANCE"), stCroissant}});
    FSource->DefinirRegroupement({QStringLiteral("TRANCHE")});
    FGrille->NomLigne = Traduire("facture");
    FGrille->NomLignes = Traduire("factures");
    FGrille->SetSource(FSource.get());
    lblVide->SetTexte(Traduire("Aucune facture échue."));
}

// The band and the clicked customer slice are separate filters, and both are handed to the query.
QString TxVueDetailRetards::SqlListe() { return xSqlRetards(FTranche, FFiltreCond); }

void TxVueDetailRetards::Charger()
{
    // The figures are read directly here, without LireAPart(). If the read throws, FDetail is
    // emptied: otherwise the amounts of the previous load would stay on screen as if they were
    // current.
    try {
        FDetail = xDetailRetards();
    } catch (const std::exception&) {
        FDetail.Vider();
    }
    SetTitre(Traduire("Retards de règlement"));
    lblNom->SetTexte(Titre());
    lblResume->SetTexte(Format(Traduire("%d %s, %s %s TTC à encaisser"),
                               {FDetail.NbFactures,
                                TraduirePluriel(QStringLiteral("facture échue"), QStringLiteral("factures échues"), FDetail.NbFactures),
                                Z(FDetail.Total), DeviseSociete()}));
    // ParTranche follows the order of the bands, 0 to 3, and the four labels must keep the same
    // order and number.
    PoserBarres(QVector<Monnaie>(FDetail.ParTranche.begin(), FDetail.ParTranche.end()),
                {Traduire("1 à 30 j"), Traduire("31 à 60 j"), Traduire("61 à 90 j"), Traduire("> 90 j")});
    PoserAnneau(FDetail.ParClient, Z(FDetail.Total), DeviseSociete() + QStringLiteral(" TTC"));
    RechargerListe();
}

QString TxVueDetailRetards::LibelleAction() const { return Traduire("Règlement…"); }

void TxVueDetailRetards::ExecuterAction()
{
    // The ticked or highlighted selection comes first; with none, the current row is used, so one
    // invoice can be paid without selecting it.
    QStringList cles = FGrille->ClesSelectionnees();
    if (cles.isEmpty()) {
        const QString c = FGrille->CleCourante();
        if (!c.isEmpty())
            cles << c;
    }
    if (cles.isEmpty()) {
        AfficherErreur(TraduirePhrase("Choisissez d'abord une facture dans la liste."));
        return;
    }
    // Tested before the instalments are read, which would serve no purpose without a receiver.
    if (!SurReglerEcheances) {
        ActionABrancher(Traduire("Règlement"));
        return;
    }
    QVector<qint64> echeances;
    // A key is a document id in text form, and one invoice may give several instalments. The test
    // is on Soldee() alone: unpaid instalments not yet due go along with the late ones.
    for (const QString& c : cles) {
        bool ok = false;
        const qint64 id = Rogner(c).toLongLong(&ok);
        for (const TxEcheance& e : TxEcheancier::DuDocument(ok ? id : 0))
            if (!e.Soldee())
                echeances << e.Id;
    }
    // SurReglerEcheances must stay on the left: this call does the work, and its result says
    // whether to refresh. When SurDonneesChangees is set, the view doesn't refresh itself here.
    if (SurReglerEcheances(echeances, QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS")) && !SurDonneesChangees)
        Rafraichir();
}

void TxVueDetailRetards::PartCliquee(int index) { FiltrerSurPart(FDetail.ParClient, index, QStringLiteral("ID_TIERS")); }

void TxVueDetailRetards::FiltreChange()
{
    bool ok = false;
    // A value that isn't a number falls back to -1, all bands.
    const int t = FFiltre->Valeur().toInt(&ok);
    FTranche = ok ? t : -1;
    RechargerListe();
}

// ----- Quotes ----------------------------------------------------------------------------

void TxVueDetailDevis::Ouvrir(const QString& suivi, const TxPeriode& periode)
{
    // Trimmed and put in capitals to match the codes of the filter list, such as "ACCEPTE". An
    // empty FSuivi means no filter.
    FSuivi = QLocale().toUpper(Rogner(suivi));
    FPeriode = periode;
    Demarrer();
}

void TxVueDetailDevis::Filtrer(const QString& suivi)
{
    FSuivi = QLocale().toUpper(Rogner(suivi));
    if (!FConstruit)
        return;
    // The filter list needs an entry even for "no filter": an empty FSuivi is shown there as
    // "TOUS", and FiltreChange() turns it back.
    PoserFiltre(FSuivi.isEmpty() ? QStringLiteral("TOUS") : FSuivi);
    RechargerListe();
}

void TxVueDetailDevis::Construire()
{
    if (FConstruit)
        return;
    TxVueDetailAccueil::Construire();
    FCarteBarres->SetTitre(Traduire("Montant des devis par mois"));
    FBarres->Vide = Traduire("Aucun devis sur la période");
    FCarteAnneau->SetTitre(Traduire("Selon leur suivi"));
    FAnneau->Vide = Traduire("Aucun devis");
    FCarteListe->SetTitre(Traduire("Les devis de la période"));
    FCarteListe->SetSousTitre(Traduire("Un double-clic ouvre le devis ; une part de l'anneau filtre la liste"));
    // Apart from "TOUS", which exists on the screen alone, the codes are values of the SUIVI
    // column.
    FFiltre->Ajouter(QStringLiteral("TOUS"), Traduire("Tous les suivis"));
    FFiltre->Ajouter(QStringLiteral("ACCEPTE"), Traduire("Acceptés"));
    FFiltre->Ajouter(QStringLiteral("ATTENTE"), Traduire("En attente"));
    FFiltre->Ajouter(QStringLiteral("REFUSE"), Traduire("Refusés"));
    FFiltre->show();
    PoserFiltre(FSuivi.isEmpty() ? QStringLiteral("TOUS") : FSuivi);
    PoserColonnes(*FSource,
                  {{"TIERS", "Client", tcTexte, 200},
                   {"PIECE", "Devis", tcTexte, 110},
                   {"DATE_PIECE", "Date", tcDate, 100},
                   {"DATE_VALIDITE", "Validité", tcDate, 100},
                   {"MONTANT_HT", "HT net", tcMontant, 120},
                   {"SUIVI", "Suivi", tcTexte, 120}},
                  "SUIVI");
    FSource->DefinirTri({{QStringLiteral("SUIVI"), stCroissant}, {QStringLiteral("DATE_PIECE"), stDecroissant}});
    FSource->DefinirRegroupement({QStringLiteral("SUIVI")});
    FGrille->NomLigne = Traduire("devis");
    FGrille->NomLignes = Traduire("devis");
    FGrille->SetSource(FSource.get());
    lblVide->SetTexte(Traduire("Aucun devis sur la période."));
}

// The slice filter is not used here: the slices filter through the follow-up.
QString TxVueDetailDevis::SqlListe() { return xSqlDevis(FPeriode, FSuivi); }

void TxVueDetailDevis::Charger()
{
    try {
        // As for the overdue invoices, a failed read leaves an empty detail and not the previous
        // figures.
        FDetail = xDetailDevis(FPeriode);
    } catch (const std::exception&) {
        FDetail.Vider();
    }
    SetTitre(Traduire("Devis de la période"));
    lblNom->SetTexte(Titre());
    lblResume->SetTexte(Format(Traduire("%s : %d devis, %s %s HT"), {FPeriode.Libelle(), FDetail.NbDevis, Z(FDetail.Total), DeviseSociete()}));
    PoserBarres(FDetail.ParMois, FDetail.MoisLibelles);
    QVector<TxPart> parts;
    QVector<TColor> couleurs;
    // PartCliquee() finds a slice's code by its index, so the codes of the previous load must go
    // before new ones are added.
    FCodesParts.clear();
    const TxCouleursTheme& c = Couleurs();
    // Slices, colours and codes grow together, and a follow-up with no quote gets none of the
    // three. With 4 accepted, 0 waiting and 2 refused, FCodesParts holds ACCEPTE and REFUSE, so
    // index 1 is REFUSE.
    auto ajouter = [&](int32_t n, const char* libelle, TColor couleur, const char* code) {
        if (n <= 0)
            return;
        TxPart p;
        p.Libelle = Traduire(libelle);
        // The slice is measured by a number of quotes, not by money: the count is stored as raw
        // units, which keeps the proportions between slices.
        p.Montant = Monnaie::DepuisUnites(n);
        parts << p;
        couleurs << couleur;
        FCodesParts << QString::fromLatin1(code);
    };
    ajouter(FDetail.Acceptes, "Acceptés", c.Succes, "ACCEPTE");
    ajouter(FDetail.EnAttente, "En attente", c.Accent, "ATTENTE");
    ajouter(FDetail.Refuses, "Refusés", c.Danger, "REFUSE");
    PoserAnneau(parts, QString::number(FDetail.Acceptes + FDetail.EnAttente + FDetail.Refuses), Traduire("devis"), couleurs);
    RechargerListe();
}

QString TxVueDetailDevis::LibelleAction() const { return Traduire("Liste des devis"); }

void TxVueDetailDevis::ExecuterAction()
{
    if (SurOuvrirEcran)
        SurOuvrirEcran(QStringLiteral("VENTES.DEVIS"));
}

void TxVueDetailDevis::PartCliquee(int index)
{
    if (index < 0 || index >= FCodesParts.size())
        return;
    // A click on the slice that already filters removes the filter. Filtrer() also moves the
    // filter list, so the ring and the list box agree.
    Filtrer(FSuivi == FCodesParts[index] ? QString() : FCodesParts[index]);
}

void TxVueDetailDevis::FiltreChange()
{
    // "TOUS" must not reach SqlListe(), which hands FSuivi to the query as a follow-up code.
    FSuivi = FFiltre->Valeur();
    if (FSuivi == QLatin1String("TOUS"))
        FSuivi.clear();
    RechargerListe();
}

} // namespace zov
