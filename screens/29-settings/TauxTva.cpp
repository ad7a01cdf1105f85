/*
 * Lists the VAT rates, edits one in a form, and pushes a rate's sale and purchase accounts out to
 * articles and families. List and form share one service description for counting uses, refusing
 * and deleting, and differ only in the wording of the refusal. In the form, loading fills the
 * controls and table rows from the record read by code, adds proposed accounts where the record
 * has none, and saving gathers everything into a copy, stores it and loads it again. A loading
 * flag keeps the change handlers quiet while the controls are being filled. Publishing receives
 * only the code of a rate, so the form has to be saved first.
 */
#include "screens/29-settings/TauxTva.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/ListeArticles.h"
#include "data/lists/Source.h"
#include "data/reference/ComptesSaisie.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/ChampsCompte.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/ReglesCouleur.h"


#include <memory>

namespace zov {

namespace {

// Goes between the parts of the form's subtitle, each part bringing it along only when it is
// shown.
const QString Separateur = QStringLiteral("  -  ");
const QString ListeTva = QStringLiteral("tva");

// The advice names the control the user has in view: the « Actif » column from the list, the «
// Proposé à la saisie » box from the form. The count serves twice, to choose singular or plural
// and to replace %d.
QString RefusTva(int32_t n, bool depuisListe)
{
    const QString s = depuisListe
        ? TraduirePluriel("%d article utilise ce taux : il ne peut pas être supprimé. Décochez « Actif » pour cesser de le "
                          "proposer.",
                          "%d articles utilisent ce taux : il ne peut pas être supprimé. Décochez « Actif » pour cesser de "
                          "le proposer.",
                          n)
        : TraduirePluriel("%d article utilise ce taux : il ne peut pas être supprimé. Décochez « Proposé à la saisie » pour "
                          "cesser de le proposer.",
                          "%d articles utilisent ce taux : il ne peut pas être supprimé. Décochez « Proposé à la saisie » "
                          "pour cesser de le proposer.",
                          n);
    return Format(s, {n});
}

// Makes a titled text field with a length limit. The object name is a plain Latin-1 identifier,
// while the title arrives already translated.
TZov_Champ* Texte(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, p, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    return c;
}

// Tells the article types that keep their row in the accounts table even when no article uses them
// and no account is stored. The code is trimmed and upper-cased first, so " unite" counts as
// UNITE.
bool TypeIntegre(const QString& type)
{
    static const QStringList integres = {QStringLiteral("UNITE"),       QStringLiteral("SERIALISE"),
                                         QStringLiteral("PRESTATION"),  QStringLiteral("NOMENCLATURE"),
                                         QStringLiteral("COMPOSE"),     QStringLiteral("TEXTE")};
    return integres.contains(Rogner(type).toUpper());
}

// Ignores case but not spaces, which is why field and stored values are passed through Rogner
// before they get here.
bool Egaux(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The refusal keeps its own copy of depuisListe, because it is called later, when a delete is
// asked for, long after this function has returned.
TxServiceReference ServiceTva(bool depuisListe)
{
    return {RefusSiPorte(&TxTvas::NbUtilisations, [depuisListe](int32_t n) { return RefusTva(n, depuisListe); }),
            &TxTvas::Supprimer, &TxTvas::Existe, ListeTva};
}

TxListeReference ListeTaux()
{
    TxListeReference d{.Titre = Traduire("Taux de TVA"), .CleFiche = QStringLiteral("PARAM.TVA.FICHE"),
                       .Singulier = Traduire("taux de TVA"), .Pluriel = Traduire("taux de TVA")};
    // The query is a function, so its text is put together when the list asks for it. Accounts and
    // articles are counted by subqueries on T.CODE rather than by joins: a rate without accounts
    // keeps its row, and one with several still has a single row.
    d.Sql = [] {
        return QStringLiteral("SELECT T.CODE, T.LIBELLE, T.TAUX, T.COMPTE_TVA_DEDUCTIBLE, T.COMPTE_TVA_COLLECTEE, ")
            + CasOuiNon(QStringLiteral("T.ACTIF"))
            + QStringLiteral(" AS ACTIF, (SELECT COUNT(*) FROM TVA_COMPTES C WHERE C.CODE_TVA = T.CODE) AS NB_COMPTES, ")
            + TxListeArticles::ColonneSiComptes(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE A.CODE_TVA = T.CODE"),
                                                QStringLiteral("NB_ARTICLES"))
            + QStringLiteral(" FROM TVA T");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 110, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 260, true},
                  {QStringLiteral("TAUX"), Traduire("Taux"), tcDecimal, 100},
                  {QStringLiteral("COMPTE_TVA_DEDUCTIBLE"), Traduire("TVA déductible"), tcTexte, 130},
                  {QStringLiteral("COMPTE_TVA_COLLECTEE"), Traduire("TVA collectée"), tcTexte, 130},
                  {QStringLiteral("NB_COMPTES"), Traduire("Types outillés"), tcEntier, 110},
                  {QStringLiteral("NB_ARTICLES"), Traduire("Articles"), tcEntier, 90},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    // A rate without a collected account cannot be transferred to the books.
    d.Regles = [](TxListeReglesCouleur& regles) {
        auto r = RegleCouleur(QStringLiteral("COMPTE_TVA_COLLECTEE"), QString(), Couleurs().Danger, crCellule, orVide);
        r->Fond = int32_t(Couleurs().FondDanger);
        regles.push_back(std::move(r));
    };
    // ACTIF comes out of the query as a word, not a flag, so the greying compares it with the word
    // for no. Changing how the column is written means changing this value too.
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    d.Service = ServiceTva(true);
    d.AlerterEchec = false;
    // The form and the delete work by code.
    d.CleRognee = true;
    return d;
}

} // namespace

// ----- List --------------------------------------------------------------------------------

TxVueTva::TxVueTva(QWidget* parent) : TxVueListeReference(ListeTaux(), parent) {}

// ----- Publishing --------------------------------------------------------------------------

bool xPublierComptesTva(const QString& code)
{
    // Returns true only once a publication has gone through. An unreadable preview, a rate without
    // accounts and a cancelled dialog all return false, the first two before a window is made.
    TxApercuPublicationTva apercu;
    try {
        apercu = TxArticles::ApercuPublicationTva(code);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Format(Traduire("comptes du taux %s"), {code}))));
        return false;
    }
    if (apercu.Types.isEmpty()) {
        Informer(Format(Traduire("Le taux %s n'a aucun compte à publier : renseignez d'abord ses comptes de vente et d'achat."),
                        {code}));
        return false;
    }
    // The pointer owns the window for the whole function, so the controls placed in it stay
    // readable after each closing and the user's ticks survive when it is shown again.
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(Format(Traduire("Publier les comptes du taux %s"), {code}), 680, 380));
    auto* eti = AjouterEtiquette(f.get(),
                                 Traduire("Les comptes de vente et d'achat du taux, par type d'article, remplacent ceux des "
                                          "articles ou des familles cochés. Un côté vide du taux ne touche rien. Les documents "
                                          "déjà faits gardent leurs lignes."),
                                 20, 12, 640, TxRoleTexte::rtFaible);
    eti->SetMultiligne(true);
    auto caseA = [&](const char* nom, const QString& libelle, int x, int y, int w, bool coche) {
        auto* c = xPlacer(new TZov_Case, f.get(), x, y, w, 24);
        c->setObjectName(QString::fromLatin1(nom));
        c->SetLibelle(libelle);
        c->SetCoche(coche);
        return c;
    };
    // Only the articles are ticked at the start. Reaching families, or articles whose family
    // imposes its accounts, takes a deliberate tick.
    auto* articles = caseA("Articles", Format(Traduire("Les articles de ce taux (%d)"), {apercu.NbArticles}), 20, 72, 640, true);
    // Indented as an option of the box above. Ticked alone it does not satisfy the check made
    // after closing, which looks at the articles and families boxes only.
    auto* imposees =
        caseA("FamilleImposee",
              Format(Traduire("Y compris ceux dont la famille impose ses comptes (%d)"), {apercu.NbArticlesFamille}), 44, 104,
              616, false);
    auto* familles =
        caseA("Familles", Format(Traduire("Les familles qui ont un compte pour ce taux (%d)"), {apercu.NbFamilles}), 20, 148,
              640, false);
    auto* type = xPlacer(new TZov_ListeDeroulante, f.get(), 44, 180, 380, 55);
    type->setObjectName(QStringLiteral("TypeFamilles"));
    type->SetTitre(Traduire("Elles prennent les comptes du type"));
    type->SetAvecVide(false);
    type->SetAvecCode(false);
    type->Definir(apercu.Types);
    // UNITE is preselected when the rate has accounts for it, otherwise the first type. With
    // SERIALISE then UNITE, choisi ends at 1; with SERIALISE alone it stays 0, a valid index
    // because an empty list has already returned.
    int choisi = 0;
    for (int i = 0; i < apercu.Types.size(); ++i)
        if (Egaux(Rogner(apercu.Types[i].Code), QStringLiteral("UNITE")))
            choisi = i;
    type->SetIndexElement(choisi);
    AjouterBouton(f.get(), Traduire("Annuler"), 300, 324, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Publier"), 420, 324, 240, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    // The window comes back after a missing tick or a failed publication, so the choices can be
    // corrected without starting over. Cancelling or succeeding are the ways out.
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        if (!articles->Coche() && !familles->Coche()) {
            Informer(TraduirePhrase("Cochez les articles, les familles, ou les deux."));
            continue;
        }
        // The list was filled from apercu.Types in the same order, so its index leads back to the
        // code. Without a selection the type is passed empty.
        const int i = type->IndexElement();
        const QString typeFamilles = i >= 0 && i < apercu.Types.size() ? Rogner(apercu.Types[i].Code) : QString();
        try {
            // The returned count covers articles and families together, hence the wording of the
            // message that follows.
            const int32_t n =
                TxArticles::PublierComptesTva(code, articles->Coche(), imposees->Coche(), familles->Coche(), typeFamilles);
            Informer(Format(TraduirePluriel(QStringLiteral("%d article ou famille a reçu les comptes du taux %s."),
                                            QStringLiteral("%d articles ou familles ont reçu les comptes du taux %s."), n),
                            {n, code}));
            return true;
        } catch (const std::exception& e) {
            // No return here: the error is shown, then the loop opens the same window again.
            MontrerException(e, {}, EchecDe(Traduire("La publication"), TxObjet::Les(Format(Traduire("comptes du taux %s"), {code}))));
        }
    }
}

// ----- Form --------------------------------------------------------------------------------

TxVueFicheTva::TxVueFicheTva(QWidget* parent) : TxVueFicheReference(ServiceTva(false), parent)
{
    // Builds the controls and their handlers only. The values, the account columns and the locks
    // that depend on the record come with Charger.
    SetTitre(Traduire("Fiche taux de TVA"));
    SetTitres({.Nouveau = Traduire("Nouveau taux de TVA"), .NouvelOnglet = Traduire("Nouveau taux"),
               .Objet = TxObjet::Le(Traduire("taux de TVA")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 680, 466, GlypheColis);

    auto* bandeau = new QWidget;
    bandeau->setObjectName(QStringLiteral("PnBandeau"));
    const int ppp = PixelsParPouce(this);
    // The strip is sized by hand, so its size is scaled to the screen here. Its height follows
    // from the two boxes: the second starts at 28 and is 24 high, which makes 52.
    bandeau->setFixedSize(zov::Echelle(270, ppp), zov::Echelle(52, ppp));
    FCbActif = xPlacer(new TZov_Case, bandeau, 0, 0, 270, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    FCbActif->SetCocheADroite(true);
    FCbDefaut = xPlacer(new TZov_Case, bandeau, 0, 28, 270, 24);
    FCbDefaut->setObjectName(QStringLiteral("Defaut"));
    FCbDefaut->SetLibelle(Traduire("Par défaut des nouveaux articles"));
    FCbDefaut->SetCocheADroite(true);
    FCbDefaut->setToolTip(Traduire("Le taux qu'un article neuf reçoit ; un seul taux à la fois"));
    PoserDansBandeau(bandeau);

    // The accounts follow the new code before the form is marked as modified. CodeChange itself
    // ignores the changes made while loading.
    AjouterCode(p, 20, 10, 150, 20, true)->OnChange = [this](QObject*) {
        CodeChange();
        MarquerModifiee();
    };
    AjouterLibelle(p, 190, 10, 310, 100);
    FNbTaux = xPlacer(new TZov_Nombre, p, 520, 10, 160, 72);
    FNbTaux->setObjectName(QStringLiteral("Taux"));
    FNbTaux->SetTitre(Traduire("Taux"));
    FNbTaux->SetDecimales(2);
    // Bounds are ours, checked at the validation with their message.
    FNbTaux->SetMinimum(-1e6);
    FNbTaux->SetMaximum(1e6);
    FNbTaux->SetUnite(QStringLiteral("%"));
    FNbTaux->SetMessage(Traduire("Figé sur la ligne de document"));
    xPlacer(new TZov_Filet, p, 20, 90, 660, 1);
    AjouterEtiquette(p, Traduire("Comptes de TVA"), 20, 98, 300, TxRoleTexte::rtTitre);
    FChTvaDeductible = Texte(p, "TvaDeductible", Traduire("TVA déductible - achats"), 20, 122, 320, 20);
    FChTvaDeductible->SetMajuscules(true);
    FChTvaDeductible->SetMessage(Traduire("445660 et suivants"));
    FChTvaCollectee = Texte(p, "TvaCollectee", Traduire("TVA collectée - ventes"), 360, 122, 320, 20);
    FChTvaCollectee->SetMajuscules(true);
    FChTvaCollectee->SetMessage(Traduire("445710 et suivants"));
    xPlacer(new TZov_Filet, p, 20, 202, 660, 1);
    AjouterEtiquette(p, Traduire("Comptes de charges et de produits"), 20, 210, 300, TxRoleTexte::rtTitre);
    FEtiAideTva = AjouterEtiquette(p, QString(), 300, 210, 380, TxRoleTexte::rtFaible);
    FEtiAideTva->setObjectName(QStringLiteral("AideTva"));
    FEtiAideTva->SetMultiligne(true);
    // Under its title, across the page: three lines beside it ran over the table.
    xPlacer(FEtiAideTva, p, 20, 232, 660, 40);

    FTableau = xPlacer(new TZov_Tableau, p, 20, 274, 660, 152);
    FTableau->setObjectName(QStringLiteral("Comptes"));
    FTableau->SetLignesLibres(false);
    FTableau->SetMessageVide(Traduire("Aucun type d'article n'attend de comptes."));
    // The table keeps no copy of the accounts: it asks for each cell, and the answer comes from
    // FLignes. Code that changes FLignes must therefore refresh the table. The column numbers 0, 1
    // and 2 are those of the order built in Charger, and a row outside FLignes reads as empty.
    FTableau->OnLireCellule = [this](QObject*, int ligne, int colonne) -> QString {
        if (ligne < 0 || ligne >= FLignes.size())
            return {};
        const TxLigneComptes& l = FLignes[ligne];
        return colonne == 0 ? l.Libelle : colonne == 1 ? l.Vente : colonne == 2 ? l.Achat : QString();
    };
    // The edit goes straight into FLignes through EcrireCompte. A false result refuses it, with
    // the reason in message when there is one to give.
    FTableau->OnEcrireCellule = [this](QObject*, int ligne, int colonne, const QString& v, QString& message) {
        return EcrireCompte(ligne, colonne, v, message);
    };
    auto* pied = AjouterEtiquette(p, Traduire("Double-cliquez sur une ligne pour saisir ses comptes."), 20, 432, 660,
                                  TxRoleTexte::rtFaible);
    pied->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);

    // The e-invoice page.
    QWidget* fe = AjouterPage(this, Traduire("Facturation électronique"), 680, 340, GlypheDocument, Qt::ScrollBarAsNeeded,
                              QStringLiteral("FE"));
    FLsCategorie = xPlacer(new TZov_ListeDeroulante, fe, 20, 20, 320, 72);
    FLsCategorie->setObjectName(QStringLiteral("CategorieNorme"));
    FLsCategorie->SetTitre(Traduire("Catégorie de la norme EN 16931"));
    FLsCategorie->SetAvecCode(true);
    FLsCategorie->SetAvecVide(true);
    // The codes are plain ASCII and the labels are accented UTF-8, hence the two conversions
    // below. The code, not the label, is what is stored and what decides the exemption rule.
    const char* const categories[][2] = {{"S", "Taux normal, réduit ou intermédiaire"},
                                         {"Z", "Taux zéro"},
                                         {"E", "Exonéré"},
                                         {"AE", "Autoliquidation"},
                                         {"K", "Livraison intracommunautaire"},
                                         {"G", "Exportation"},
                                         {"O", "Hors champ de la TVA"},
                                         {"L", "Canaries (IGIC)"},
                                         {"M", "Ceuta et Melilla (IPSI)"}};
    for (const auto& c : categories)
        FLsCategorie->Ajouter(QString::fromLatin1(c[0]), Traduire(QString::fromUtf8(c[1])));
    FLsCategorie->SetMessage(Traduire("Vide : S pour un taux positif, E pour un taux nul"));
    // Charger sets the category itself. Without this guard, opening a rate could replace its
    // stored exemption code and mark the form as modified before the user touched it.
    FLsCategorie->OnSelection = [this](QObject*) {
        if (FChargement || EnChargement())
            return;
        RegleCategorie(true);
        MarquerModifiee();
    };
    FLsExoneration = xPlacer(new TZov_ListeDeroulante, fe, 360, 20, 320, 72);
    FLsExoneration->setObjectName(QStringLiteral("CodeExoneration"));
    FLsExoneration->SetTitre(Traduire("Code du motif d'exonération"));
    FLsExoneration->SetAvecCode(true);
    FLsExoneration->SetAvecVide(true);
    FMmMotif = xPlacer(new TZov_Memo, fe, 20, 110, 660, 110);
    FMmMotif->setObjectName(QStringLiteral("Motif"));
    FMmMotif->SetTitre(Traduire("Motif d'exonération, en clair"));
    FMmMotif->SetOrthographe(true);
    auto* etiFe = AjouterEtiquette(fe,
                                   Traduire("Ce que la facture électronique transmet pour ce taux : sa catégorie (BT-118), et "
                                            "pour un taux nul le code et le motif d'exonération (BT-121, BT-120), qui est aussi "
                                            "la mention imprimée : « Exonération de TVA, article 262 ter I du CGI »."),
                                   20, 236, 660, TxRoleTexte::rtFaible);
    etiFe->SetMultiligne(true);
    xPlacer(etiFe, fe, 20, 236, 660, 60);

    DefinirTailleNaturelle(700, 558);
    SurveillerControles(this);
}

// Fills the form from the record, then adds proposals where it is empty. The order matters: the
// code goes into its field before the rows are built, since ConstruireLignes reads it there, and
// the proposals are compared with the record only after the rows exist.
void TxVueFicheTva::Charger(const QString& cle)
{
    FChargement = true;
    const QString code = Rogner(cle);
    FTva = EstNouvelle(code) ? TxTvas::Nouveau() : TxTvas::Lire(code);
    // Reading a code that has no record gives one whose Existant is false. The flag is lowered
    // before the throw, so the handlers do not stay silenced.
    if (!EstNouvelle(code) && !FTva.Existant) {
        FChargement = false;
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {code}));
    }
    ChCode()->SetTexte(FTva.Code);
    ChLibelle()->SetTexte(FTva.Libelle);
    FNbTaux->SetValeur(FTva.Taux);
    FChTvaDeductible->SetTexte(FTva.CompteTvaDeductible);
    FChTvaCollectee->SetTexte(FTva.CompteTvaCollectee);
    // The titles are rebuilt from their base text at each load. Adding the mention to the current
    // title would repeat it after every save, which loads the form again.
    const QString mention = MentionLongueurCompte();
    FChTvaDeductible->SetTitre(Traduire("TVA déductible - achats") + mention);
    FChTvaCollectee->SetTitre(Traduire("TVA collectée - ventes") + mention);
    PreparerChampCompte(FChTvaDeductible);
    PreparerChampCompte(FChTvaCollectee);
    FCbActif->SetCoche(FTva.Actif);
    FCbDefaut->SetCoche(FTva.ParDefaut);
    FLsCategorie->ChoisirCode(Rogner(FTva.CategorieNorme).toUpper());
    if (Rogner(FTva.CategorieNorme).isEmpty())
        FLsCategorie->SetIndexElement(-1);
    // The exemption list is filled before its code is chosen, and the category rule comes last
    // with false: it sets the lock and the message but leaves the stored code as it was read.
    FLsExoneration->Definir(TxTvas::CodesExoneration());
    PoserExoneration(FTva.CodeExoneration);
    RegleCategorie(false);
    FMmMotif->SetTexte(FTva.MotifExoneration);

    QVector<TxColonneTableau> colonnes;
    // Both account columns take the same limit of 20 characters and capitals as the two VAT
    // account fields. The lambda's own cle hides the parameter of Charger.
    auto colonne = [&](const char* cle, const char* titre, int largeur, TxTypeCellule type) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), Traduire(QString::fromUtf8(titre)), largeur, type);
        c.LongueurMax = 20;
        c.Majuscules = true;
        return c;
    };
    colonnes << colonne("Nature", "Nature", 220, ceFige) << colonne("Vente", "Compte de vente", 210, ceTexte)
             << colonne("Achat", "Compte d'achat", 210, ceTexte);
    // Positions 1 and 2 are sale and purchase, the same numbers that reading and writing a cell
    // rely on. Moving a column means changing all three places.
    PreparerColonneCompte(colonnes[1]);
    PreparerColonneCompte(colonnes[2]);
    FTableau->DefinirColonnes(colonnes);
    ConstruireLignes();

    // The code can be typed only until the first save. A rate marked Systeme also has its
    // percentage and category locked, and its message is tested first because such a rate may be a
    // stored one too.
    ChCode()->SetLectureSeule(FTva.Existant);
    FNbTaux->SetLectureSeule(FTva.Systeme);
    FLsCategorie->SetLectureSeule(FTva.Systeme);
    ChCode()->SetMessage(FTva.Systeme    ? Traduire("Figé : posé par le logiciel")
                        : FTva.Existant ? Traduire("Figé : les articles le portent")
                                        : Traduire("Il ne pourra plus changer"));
    // Remembers which code the proposed accounts were made from, so that CodeChange can tell a
    // proposal from an account typed by hand.
    FCodePropose = Rogner(ChCode()->Texte());
    QString collectee, deductible;
    TxTvas::ComptesTvaProposes(FCodePropose, collectee, deductible);
    // What a stored code does not hold yet is shown as a proposal, to save.
    const QString propose = FTva.Existant ? Traduire("Proposé : pas encore enregistré") : QString();
    // Becomes true when a stored rate shows at least one account that its record does not hold. It
    // stays false for a new rate, where nothing is stored to differ from.
    FPropositions = false;
    // A filled field is left alone. For a stored rate with no collected account, the proposal is
    // put in the field, the message says it is not saved yet and the flag goes up; for a new rate
    // the same proposal comes without a message.
    for (auto [champ, valeur] : {std::pair{FChTvaCollectee, collectee}, std::pair{FChTvaDeductible, deductible}}) {
        const bool vide = Rogner(champ->Texte()).isEmpty() && !valeur.isEmpty();
        if (vide)
            champ->SetTexte(valeur);
        champ->SetMessage(vide ? propose : QString());
        FPropositions = FPropositions || (vide && FTva.Existant);
    }
    // ConstruireLignes has already filled the empty sides, so a difference from the record here
    // means that a proposal is on show. Case and outer spaces do not count as a difference.
    for (const TxLigneComptes& l : FLignes) {
        const TxComptesTva stockes = FTva.ComptesDe(l.TypeArticle);
        FPropositions = FPropositions
            || (FTva.Existant
                && (!Egaux(Rogner(stockes.CompteVente), Rogner(l.Vente))
                    || !Egaux(Rogner(stockes.CompteAchat), Rogner(l.Achat))));
    }
    FChargement = false;
    AfficherAide();
}

// Rebuilds one row per article type that expects accounts, from the stored accounts completed by
// the proposals for the code in the field.
void TxVueFicheTva::ConstruireLignes()
{
    FLignes.clear();
    const QString code = Rogner(ChCode()->Texte());
    for (const TxCodeLibelle& t : TxReferences::TypesArticleAComptes()) {
        const QString type = Rogner(t.Code);
        const TxComptesTva stockes = FTva.ComptesDe(type);
        // A type that is not built in needs a stored account or at least one article to get a row.
        // The tests run from cheapest to dearest: the database is queried only when the first two
        // have not settled it.
        if (!TypeIntegre(type) && stockes.EstVide()
            && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE TYPE_ARTICLE = ?"), {type}, 0) < 1)
            continue;
        TxLigneComptes l;
        l.TypeArticle = type;
        l.Libelle = Rogner(t.Libelle).isEmpty() ? type : Rogner(t.Libelle);
        l.Vente = stockes.CompteVente;
        l.Achat = stockes.CompteAchat;
        // The roots stay in the row because EcrireCompte and CodeChange need them later to work
        // out the usual account again.
        TxTvas::RacinesDuType(type, l.RacineVente, l.RacineAchat);
        const TxComptesTva p = TxTvas::ComptesProposes(type, code);
        // Each side is completed on its own: with a stored sale account and no purchase account,
        // only the purchase side takes the proposal.
        if (Rogner(l.Vente).isEmpty())
            l.Vente = p.CompteVente;
        if (Rogner(l.Achat).isEmpty())
            l.Achat = p.CompteAchat;
        FLignes.append(l);
    }
    FTableau->SetNbLignes(int(FLignes.size()));
    FTableau->Rafraichir();
}

bool TxVueFicheTva::EcrireCompte(int ligne, int colonne, const QString& valeur, QString& message)
{
    // Column 0 is the type's name and cannot be written. Refusing before FLignes is touched leaves
    // the row as it was.
    if (ligne < 0 || ligne >= FLignes.size() || (colonne != 1 && colonne != 2))
        return false;
    QString v = Rogner(valeur).toUpper();
    if (!CodeValide(v)) {
        message = Traduire("Un compte ne porte que des lettres et des chiffres.");
        return false;
    }
    TxLigneComptes& l = FLignes[ligne];
    if (!v.isEmpty()) {
        v = AjusterCompte(v);
    } else {
        // Clearing a cell means going back to the usual account, built from the row's root and the
        // current code. The user is told, since the cell does not stay as it was left.
        v = TxTvas::CompteDepuisRacine(colonne == 1 ? l.RacineVente : l.RacineAchat, Rogner(ChCode()->Texte()));
        if (!v.isEmpty())
            FTableau->Dire(Format(Traduire("Revenu au compte usuel : %s"), {v}), false);
    }
    (colonne == 1 ? l.Vente : l.Achat) = v;
    MarquerModifiee();
    return true;
}

// Moves the proposed accounts to the new code and keeps those typed by hand. Following the
// convention of the help text, root 7070 with code 20 gives 70700000020: if the code becomes 10,
// that account turns into 70700000010, while 70710000020 typed by the user does not match the old
// proposal and stays.
void TxVueFicheTva::CodeChange()
{
    if (FChargement || EnChargement() || FTva.Existant)
        return;
    const QString ancien = FCodePropose, nouveau = Rogner(ChCode()->Texte());
    if (Egaux(ancien, nouveau))
        return;
    // The proposals of the old code are worked out again rather than kept. A field that is empty
    // or still equal to its old proposal follows the code.
    QString colA, dedA, colN, dedN;
    TxTvas::ComptesTvaProposes(ancien, colA, dedA);
    TxTvas::ComptesTvaProposes(nouveau, colN, dedN);
    const QString col = Rogner(FChTvaCollectee->Texte()), ded = Rogner(FChTvaDeductible->Texte());
    if (col.isEmpty() || Egaux(col, colA))
        FChTvaCollectee->SetTexte(colN);
    if (ded.isEmpty() || Egaux(ded, dedA))
        FChTvaDeductible->SetTexte(dedN);
    for (TxLigneComptes& l : FLignes) {
        if (Rogner(l.Vente).isEmpty() || Egaux(Rogner(l.Vente), TxTvas::CompteDepuisRacine(l.RacineVente, ancien)))
            l.Vente = TxTvas::CompteDepuisRacine(l.RacineVente, nouveau);
        if (Rogner(l.Achat).isEmpty() || Egaux(Rogner(l.Achat), TxTvas::CompteDepuisRacine(l.RacineAchat, ancien)))
            l.Achat = TxTvas::CompteDepuisRacine(l.RacineAchat, nouveau);
    }
    // Has to move with every change: compared with an older code, the accounts just proposed would
    // look typed by hand and would stop following.
    FCodePropose = nouveau;
    FTableau->Rafraichir();
}

// Selects an exemption code, or nothing when it is empty.
void TxVueFicheTva::PoserExoneration(const QString& code)
{
    const QString c = Rogner(code).toUpper();
    // A code the list does not offer is added without a label. Saving reads the code from the
    // selection, so a stored code that could not be selected would be lost at the next save. The
    // loop looks again, ignoring case and spaces, to avoid adding a twin.
    if (!c.isEmpty() && FLsExoneration->IndexDuCode(c) < 0) {
        bool trouve = false;
        for (int i = 0; i < FLsExoneration->NbElements(); ++i)
            trouve = trouve || Egaux(Rogner(FLsExoneration->Element(i).Code), c);
        if (!trouve)
            FLsExoneration->Ajouter(c, QString());
    }
    if (c.isEmpty())
        FLsExoneration->SetIndexElement(-1);
    else
        FLsExoneration->ChoisirCode(c);
}

// Applies the category to the exemption code: 0 means no code, 1 a code imposed by the category,
// any other result a free choice. With changer false, as in loading, only the lock and the message
// are set; with true, after a choice by the user, the code follows as well.
void TxVueFicheTva::RegleCategorie(bool changer)
{
    QString impose;
    const QString categorie = FLsCategorie->IndexElement() >= 0 ? Rogner(FLsCategorie->Valeur()).toUpper() : QString();
    const int32_t r = TxTvas::ExonerationDeCategorie(categorie, impose);
    if (r == 0) {
        if (changer)
            PoserExoneration(QString());
        FLsExoneration->SetLectureSeule(true);
        FLsExoneration->SetMessage(Traduire("Sans motif pour cette catégorie"));
    } else if (r == 1) {
        if (changer)
            PoserExoneration(impose);
        FLsExoneration->SetLectureSeule(true);
        FLsExoneration->SetMessage(Traduire("Imposé par la catégorie"));
    } else {
        // A proposal only fills a gap; a code already selected is kept when the category changes.
        if (changer && (FLsExoneration->IndexElement() < 0 || Rogner(FLsExoneration->Valeur()).isEmpty())) {
            const QString propose = TxTvas::ExonerationProposee(categorie);
            if (!propose.isEmpty())
                PoserExoneration(propose);
        }
        FLsExoneration->SetLectureSeule(false);
        FLsExoneration->SetMessage(Traduire("À choisir dans la liste"));
    }
}

// A stored rate shows how many articles use it, a new one how its accounts are formed. In the
// example, 7070 and 20 are joined by five zeros to make the eleven characters.
void TxVueFicheTva::AfficherAide()
{
    if (FTva.Existant) {
        const int32_t n = TxTvas::NbUtilisations(FTva.Code);
        FEtiAideTva->SetTexte(Format(TraduirePluriel("%d article utilise ce taux.", "%d articles utilisent ce taux.", n), {n}));
    } else {
        FEtiAideTva->SetTexte(Traduire("Proposés à la fiche article, modifiables. Convention : onze caractères, la racine puis "
                                       "le code en suffixe (7070 et 20 : 70700000020) ; jamais vides."));
    }
}

bool TxVueFicheTva::Valider()
{
    // Marks the field, moves the focus to it and returns false, so each check can refuse in one
    // statement and the first failure is the one shown.
    auto refuser = [](TZov_ChampBase* c, const QString& m) {
        c->Refuser(m);
        c->Focaliser();
        return false;
    };
    // A stored rate would find its own code taken, so only a new one is checked.
    if (!FTva.Existant && RefuserCodePris(Rogner(ChCode()->Texte())))
        return false;
    // The control itself accepts far wider values, so 120 arrives here as typed and is refused
    // with a message instead of being cut down. 0 and 100 are both accepted.
    const double taux = FNbTaux->Valeur();
    if (taux < 0 || taux > 100)
        return refuser(FNbTaux, Traduire("Entre 0 et 100 %"));
    const QString refus = Format(Traduire("%d caractères au plus, lettres et chiffres"), {20});
    if (!CodeValide(Rogner(FChTvaDeductible->Texte())))
        return refuser(FChTvaDeductible, refus);
    if (!CodeValide(Rogner(FChTvaCollectee->Texte())))
        return refuser(FChTvaCollectee, refus);
    return true;
}

QString TxVueFicheTva::Ecrire()
{
    // Works on a copy: what the form does not show is carried over from the record, and FTva stays
    // as loaded if the save fails.
    TxTva t = FTva;
    if (!t.Existant)
        t.Code = Rogner(ChCode()->Texte());
    t.Libelle = Rogner(ChLibelle()->Texte());
    t.Taux = FNbTaux->Valeur();
    t.CompteTvaDeductible = Rogner(FChTvaDeductible->Texte());
    t.CompteTvaCollectee = Rogner(FChTvaCollectee->Texte());
    t.Actif = FCbActif->Coche();
    t.ParDefaut = FCbDefaut->Coche();
    // A rate marked Systeme keeps the category of its record, whatever the locked list shows.
    if (!t.Systeme)
        t.CategorieNorme = FLsCategorie->IndexElement() >= 0 ? Rogner(FLsCategorie->Valeur()) : QString();
    t.CodeExoneration = FLsExoneration->IndexElement() >= 0 ? Rogner(FLsExoneration->Valeur()).toUpper() : QString();
    QString motif = FMmMotif->Texte();
    // Only trailing blanks and line ends are removed; the start of the text is kept as typed.
    // Testing for empty first matters, since a text made of blanks alone shrinks to nothing and
    // has no last character to read.
    while (!motif.isEmpty() && motif.back().isSpace())
        motif.chop(1);
    t.MotifExoneration = motif;
    // Every row shown is written, including proposals the user never touched: saving is what turns
    // them into stored accounts.
    for (const TxLigneComptes& l : FLignes)
        t.DefinirComptes(l.TypeArticle, l.Vente, l.Achat);
    QString code;
    EnregistrerParService([&] { code = TxTvas::Enregistrer(t); });
    // Loading again from the returned code makes FTva the stored record: a new rate becomes an
    // existing one, its code is locked and the comparison with the proposals starts afresh.
    ExecuterEnChargement([&] { Charger(code); });
    return code;
}

// Deletes by the code of the loaded record, not by the text in the field.
bool TxVueFicheTva::SupprimerFiche() { return SupprimerParService(FTva.Code); }

// Publishing is offered for a stored rate only. On false the three outputs are left untouched.
bool TxVueFicheTva::BoutonSecondaire(QString& libelle, int& glyphe, bool& actif)
{
    if (!FTva.Existant)
        return false;
    libelle = Traduire("Publier ces comptes…");
    glyphe = GlypheFlecheDroite;
    actif = true;
    return true;
}

void TxVueFicheTva::ExecuterSecondaire()
{
    if (!FTva.Existant)
        return;
    // The publication is given the code alone, so accounts changed on screen but not saved would
    // not be part of it.
    if (Modifiee()) {
        Informer(TraduirePhrase("Enregistrez d'abord la fiche : la publication part de ce qui est enregistré."));
        return;
    }
    xPublierComptesTva(FTva.Code);
}

// Reads the controls rather than FTva, so the subtitle reflects edits not saved yet. A rate of 20,
// unticked, with three filled rows reads "20 %  -  retiré de la saisie  -  3 types d'article
// outillés".
QString TxVueFicheTva::SousTitreFiche()
{
    QString s = Format(QStringLiteral("%s %%"), {FormaterAuPlus(FNbTaux->Valeur(), 2)});
    if (!FCbActif->Coche())
        s += Separateur + Traduire("retiré de la saisie");
    int n = 0;
    // One filled side is enough for a type to count, and a type with both sides still counts once.
    for (const TxLigneComptes& l : FLignes)
        n += (!Rogner(l.Vente).isEmpty() || !Rogner(l.Achat).isEmpty()) ? 1 : 0;
    if (n > 0)
        s += Separateur + Format(TraduirePluriel("%d type d'article outillé", "%d types d'article outillés", n), {n});
    return s;
}

} // namespace zov
