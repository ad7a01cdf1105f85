/*
 * Edits the company's one record across four sections: identity, currency and financial year,
 * e-invoicing, and mentions. FR holds the record as last read or saved; the controls are filled
 * from it, and the previews, the key warnings and the save each start from a copy of FR overlaid
 * with what is typed. Valider runs its checks before Ecrire replaces FR, and a wrong key only
 * warns. The mentions list is a view of its own, created the first time its section is shown and
 * activated apart from the record.
 */
#include "screens/29-settings/Societe.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/Annuaire.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Tva.h"
#include "einvoice/Plateformes.h"
#include "platform/rtl/Exception.h"
#include "screens/29-settings/Mentions.h"
#include "screens/29-settings/data/TextesReglages.h"
#include "ui/forms/AnnuaireDialogue.h"
#include "ui/forms/AvisChamps.h"
#include "ui/forms/CrochetPlateforme.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"

#include <QVBoxLayout>

#include <cmath>

namespace zov {

namespace {

const QString CleSociete = QStringLiteral("PARAM.SOCIETE");

// The 72 of height suits a field with one line of message; those that need two are placed again at
// 88. The object name matters beyond display: MajAvis designates the SIRET, VAT number, IBAN and
// BIC fields by it, so a name changed here must change there too.
TZov_Champ* Champ(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, int longueur, bool majuscules = false)
{
    auto* c = xPlacer(new TZov_Champ, p, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    c->SetMajuscules(majuscules);
    return c;
}

// No empty entry is offered, which is why Charger gives a default to a code the record leaves
// blank.
TZov_ListeDeroulante* Liste(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, bool avecCode)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, p, x, y, w, 72);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    l->SetAvecVide(false);
    l->SetAvecCode(avecCode);
    return l;
}

TZov_Etiquette* Faible(QWidget* p, const char* nom, int x, int y, int w, int h, bool multiligne)
{
    auto* e = xPlacer(new TZov_Etiquette, p, x, y, w, h);
    e->setObjectName(QString::fromLatin1(nom));
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(multiligne);
    return e;
}

// Codes are plain ASCII and go into the list unchanged, since Ecrire stores them. Labels carry
// accents, so they are read as UTF-8, and they alone are translated.
void Remplir(TZov_ListeDeroulante* l, std::initializer_list<std::pair<const char*, const char*>> elements)
{
    for (const auto& [code, libelle] : elements)
        l->Ajouter(QString::fromLatin1(code), Traduire(QString::fromUtf8(libelle)));
}

// A code that is empty or only spaces selects the default: blank with "PME" gives PME, while "GE"
// stays GE. Ecrire reads the list back, so a default shown here is written at the next save as if
// it had been chosen.
void Selectionner(TZov_ListeDeroulante* l, const QString& code, const char* defaut)
{
    l->SetValeur(Rogner(code).isEmpty() ? QString::fromLatin1(defaut) : code);
}

// Rounds to the nearest unit instead of cutting. With a scale of 100, for instance, 0.29 times 100
// gives 28.999999999999996 in floating point: a plain cast would keep 28, llround gives 29.
int64_t Unites(double v) { return int64_t(std::llround(v * double(Monnaie::Echelle))); }

} // namespace

// Only builds and wires the controls. The record, the countries and the currencies are read in
// Charger, at the first activation.
TxVueSociete::TxVueSociete(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Renseignements généraux"));
    QWidget* p = AjouterPage(this, Traduire("Identité"), 760, 460, GlyphePersonnes, Qt::ScrollBarAsNeeded,
                             QStringLiteral("IDENTITE"));
    FChCode = Champ(p, "Code", Traduire("Code"), 20, 16, 160, 20, true);
    FChCode->SetObligatoire(true);
    FChRaisonSociale = Champ(p, "RaisonSociale", Traduire("Raison sociale"), 200, 16, 396, 200);
    FChRaisonSociale->SetObligatoire(true);
    FChSiret = Champ(p, "Siret", Traduire("SIRET"), 20, 94, 200, 14);
    FChTvaIntracom = Champ(p, "TvaIntracom", Traduire("N° TVA intracom."), 240, 94, 240, 20, true);
    // Two lines under their box for the warning of a wrong key; the rows
    // below go down by that line.
    xPlacer(FChSiret, p, 20, 94, 200, 88);
    xPlacer(FChTvaIntracom, p, 240, 94, 240, 88);
    FChTelephone = Champ(p, "Telephone", Traduire("Téléphone"), 500, 94, 240, 20);
    FMmAdresse = xPlacer(new TZov_Memo, p, 20, 188, 460, 88);
    FMmAdresse->setObjectName(QStringLiteral("Adresse"));
    FMmAdresse->SetTitre(Traduire("Adresse"));
    FMmAdresse->SetIndication(Traduire("Numéro et voie, complément"));
    FChEmail = Champ(p, "Email", Traduire("Adresse électronique"), 500, 188, 240, 120);
    FChCodePostal = Champ(p, "CodePostal", Traduire("Code postal"), 20, 292, 120, 10);
    FChVille = Champ(p, "Ville", Traduire("Ville"), 160, 292, 320, 60);
    FLsPays = Liste(p, "Pays", Traduire("Pays"), 500, 292, 240, true);
    FLsPays->SetObligatoire(true);
    FBtAnnuaire = xPlacer(new TZov_Bouton, p, 608, 38, 132, 34);
    FBtAnnuaire->setObjectName(QStringLiteral("Annuaire"));
    FBtAnnuaire->SetLibelle(Traduire("Annuaire"));
    FBtAnnuaire->SetGenre(TxGenreBouton::gbSecondaire);
    FBtAnnuaire->SetDrapeauFrance(true);
    FBtAnnuaire->setToolTip(Traduire("Reprendre l'entreprise depuis l'annuaire des entreprises de l'État"));
    FBtAnnuaire->OnClick = [this](QObject*) { ReprendreAnnuaire(); };
    FEtiPays = Faible(p, "EtiPays", 20, 412, 720, 36, true);
    xLierVille(this, FChCodePostal, FChVille, FLsPays);

    QWidget* e = AjouterPage(this, Traduire("Devise et exercice"), 760, 460, GlypheReglages, Qt::ScrollBarAsNeeded,
                             QStringLiteral("EXERCICE"));
    FLsDevise = Liste(e, "Devise", Traduire("Devise de tenue"), 20, 16, 240, true);
    FLsDevise->SetMessage(Traduire("Reprise sur chaque fiche neuve"));
    FDtDebut = xPlacer(new TZov_Date, e, 280, 16, 200, 72);
    FDtDebut->setObjectName(QStringLiteral("ExerciceDebut"));
    FDtDebut->SetTitre(Traduire("Début d'exercice"));
    FDtFin = xPlacer(new TZov_Date, e, 500, 16, 200, 72);
    FDtFin->SetDebut(FDtDebut);
    FDtFin->setObjectName(QStringLiteral("ExerciceFin"));
    FDtFin->SetTitre(Traduire("Fin d'exercice"));
    FEtiExercice = Faible(e, "EtiExercice", 20, 110, 720, 36, true);
    // This call creates FChIban and FChBic, to which the loop near the end of the constructor
    // attaches a handler, so it must stay before that loop.
    ConstruirePageFe(AjouterPage(this, Traduire("Facturation électronique"), 760, 540, GlypheDocument,
                                 Qt::ScrollBarAsNeeded, QStringLiteral("FE")));

    // The mentions page: its text on top, the list below once shown.
    FPageMentions = new QWidget;
    // This page is made by hand rather than by AjouterPage, so it is given its own background and
    // colour here.
    FPageMentions->setAutoFillBackground(true);
    QPalette pal = FPageMentions->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    FPageMentions->setPalette(pal);
    auto* disposition = new QVBoxLayout(FPageMentions);
    const int m = zov::Echelle(20, PixelsParPouce(this));
    disposition->setContentsMargins(m, zov::Echelle(12, PixelsParPouce(this)), m, 0);
    auto* eti = new TZov_Etiquette;
    eti->setObjectName(QStringLiteral("EtiMentions"));
    eti->SetRole(TxRoleTexte::rtFaible);
    eti->SetMultiligne(true);
    eti->setFixedHeight(zov::Echelle(52, PixelsParPouce(this)));
    eti->SetTexte(Traduire("Les factures et les demandes d'acompte portent des mentions, les unes obligatoires, les autres selon "
                           "le document : forme juridique et capital, RCS, pénalités de retard, escompte, autoliquidation, "
                           "franchise en base… À la création d'une facture, les mentions applicables s'y copient."));
    disposition->addWidget(eti);
    // This stretch, item 1 of the layout after the text, holds the place of the list until
    // AfficherMentions swaps them.
    disposition->addStretch(1);
    Sections()->Ajouter(QStringLiteral("MENTIONS"), Traduire("Mentions"), FPageMentions, GlypheDocument);

    // The handler already attached to the sections is kept and called first, so that adding this
    // one does not take away what it did.
    auto ancien = Sections()->OnChangement;
    Sections()->OnChangement = [this, ancien](QObject* s) {
        if (ancien)
            ancien(s);
        if (Sections()->CleActive().compare(QLatin1String("MENTIONS"), Qt::CaseInsensitive) == 0)
            AfficherMentions();
    };
    // A wrong key is told at typing, under the field; the record still saves.
    for (TZov_Champ* c : {FChTvaIntracom, FChIban, FChBic})
        c->OnChange = [this](QObject*) {
            MarquerModifiee();
            MajAvis();
        };
    DefinirTailleNaturelle(760, 660);
    // Comes last, once the controls of the identity, currency and e-invoicing pages have all been
    // created.
    SurveillerControles(this);
}

// Positions are set by hand, so a field made taller moves the rows below it. The IBAN row starts
// at 172 and its tallest control is 90 high, ending at 262; the next row starts at 268. A third
// line of message there would need every later row moved down.
void TxVueSociete::ConstruirePageFe(QWidget* p)
{
    FChForme = Champ(p, "Forme", Traduire("Forme juridique"), 20, 16, 220, 60);
    FChForme->SetMessage(Traduire("SAS, SARL, EI…"));
    FNbCapital = xPlacer(new TZov_Nombre, p, 260, 16, 180, 72);
    FNbCapital->setObjectName(QStringLiteral("Capital"));
    FNbCapital->SetTitre(Traduire("Capital social"));
    FNbCapital->SetDecimales(2);
    FNbCapital->SetMessage(Traduire("Zéro : non mentionné"));
    FLsRegistre = Liste(p, "Registre", Traduire("Registre"), 460, 16, 280, false);
    // The first of each pair is the code stored in the record. RCS must stay among them, as
    // Charger falls back on it; the same goes for PME, 58 and REEL_MENSUEL in the lists below.
    Remplir(FLsRegistre,
            {{"RCS", "Registre du commerce et des sociétés"}, {"RM", "Répertoire des métiers"}, {"AUCUN", "Aucun"}});
    FChRegistreVille = Champ(p, "RegistreVille", Traduire("Ville du registre"), 20, 94, 300, 60);
    FChCodeApe = Champ(p, "CodeApe", Traduire("Code NAF"), 340, 94, 120, 6, true);
    FLsCategorie = Liste(p, "CategorieEnt", Traduire("Catégorie d'entreprise"), 480, 94, 260, false);
    FLsCategorie->SetMessage(Traduire("Décide de la date d'émission obligatoire"));
    Remplir(FLsCategorie, {{"MICRO", "Micro-entreprise"}, {"PME", "PME"}, {"ETI", "ETI"}, {"GE", "Grande entreprise"}});
    FChIban = Champ(p, "Iban", Traduire("IBAN"), 20, 172, 340, 34, true);
    FChIban->SetMessage(Traduire("Imprimé sur la facture et transmis"));
    FChBic = Champ(p, "Bic", Traduire("BIC"), 380, 172, 140, 11, true);
    // Two lines under the box: a wrong key's warning after the hint.
    xPlacer(FChIban, p, 20, 172, 340, 88);
    xPlacer(FChBic, p, 380, 172, 140, 88);
    // The payment means' help takes a second line, the TVA regime the room
    // its long labels need: the rows below go down by that line.
    FLsMoyen = Liste(p, "Moyen", Traduire("Moyen de paiement"), 540, 172, 200, true);
    xPlacer(FLsMoyen, p, 540, 172, 200, 90);
    FLsMoyen->SetMessage(Traduire("Par défaut ; un mode de règlement peut en dire un autre"));
    Remplir(FLsMoyen, {{"58", "Virement SEPA"},
                       {"59", "Prélèvement SEPA"},
                       {"20", "Chèque"},
                       {"30", "Virement"},
                       {"42", "Paiement sur compte"},
                       {"48", "Carte bancaire"},
                       {"49", "Prélèvement"},
                       {"10", "Espèces"}});
    FChAdresseFe = Champ(p, "AdresseFe", Traduire("Adresse de facturation électronique"), 20, 268, 260, 125);
    FChAdresseFe->SetMessage(Traduire("Le SIREN, ou SIREN_suffixe"));
    FChSchema = Champ(p, "AdresseFeSchema", Traduire("Schéma"), 296, 268, 160, 4);
    FChSchema->SetMessage(Traduire("0225 : l'annuaire français"));
    FLsRegime = Liste(p, "Regime", Traduire("Régime de TVA"), 472, 268, 268, false);
    Remplir(FLsRegime, {{"REEL_MENSUEL", "Réel normal, déclaration mensuelle"},
                        {"REEL_TRIMESTRIEL", "Réel normal, déclaration trimestrielle"},
                        {"SIMPLIFIE", "Réel simplifié (jusqu'au 31/12/2026)"},
                        {"FRANCHISE", "Franchise en base"}});
    FCbDebits = xPlacer(new TZov_Case, p, 20, 350, 720, 24);
    FCbDebits->setObjectName(QStringLiteral("OptionDebits"));
    FCbDebits->SetLibelle(Traduire("Option pour le paiement de la TVA d'après les débits (prestations)"));
    FEtiDebits = Faible(p, "EtiDebits", 44, 376, 696, 36, true);
    FEtiDebits->SetTexte(Traduire("Cochée, les factures de prestations portent « TVA acquittée sur les débits » et la TVA est due "
                                  "à la facturation ; sinon elle est due à l'encaissement."));
    // These two lines show how the legal form, the capital and the registry will read; MajMentions
    // rewrites them as the fields change.
    FEtiForme = Faible(p, "EtiMentionForme", 20, 422, 720, 22, false);
    FEtiRegistre = Faible(p, "EtiMentionRegistre", 20, 446, 720, 22, false);
    FBtPlateforme = xPlacer(new TZov_Bouton, p, 20, 490, 200, 32);
    FBtPlateforme->setObjectName(QStringLiteral("Plateforme"));
    FBtPlateforme->SetLibelle(Traduire("Plateforme…"));
    FBtPlateforme->SetGenre(TxGenreBouton::gbSecondaire);
    FBtPlateforme->SetGlyphe(GlypheReglages);
    FBtPlateforme->OnClick = [this](QObject*) { ChoisirPlateforme(); };
    FEtiPlateforme = Faible(p, "EtiPlateforme", 236, 486, 504, 44, true);

    // These fields mark the form modified themselves, and rewrite the previews.
    for (TZov_ChampBase* c : std::initializer_list<TZov_ChampBase*>{FChForme, FNbCapital, FChRegistreVille, FChCodeApe})
        c->OnChange = [this](QObject*) { MentionChange(); };
    // A list reports its choice through OnSelection, so the registry is wired apart from the
    // fields of the loop.
    FLsRegistre->OnSelection = [this](QObject*) { MentionChange(); };
}

void TxVueSociete::Activer()
{
    TxVueFiche::Activer();
    if (FCharge)
        return;
    // Raised before opening, so that an activation arriving during Ouvrir does not read the record
    // a second time.
    FCharge = true;
    Ouvrir(QString());
}

// Null until the mentions section has been shown once; a caller must expect it.
TxVueMentions* TxVueSociete::Mentions() const { return FMentions.data(); }

QString TxVueSociete::TitreOnglet() { return Traduire("Société"); }

void TxVueSociete::Charger(const QString&)
{
    // Both lists receive their entries before SetValeur picks one of them further down.
    FLsPays->Definir(TxReferences::Pays());
    FLsDevise->Definir(TxReferences::Devises());
    FR = TxSocieteDal::Lire();
    FChCode->SetTexte(FR.Code);
    FChRaisonSociale->SetTexte(FR.RaisonSociale);
    FChSiret->SetTexte(FR.Siret);
    FChTvaIntracom->SetTexte(FR.TvaIntracom);
    // The record keeps the address in two parts and the screen in one memo; DecouperAdresse splits
    // it again in Ecrire.
    FMmAdresse->SetTexte(JoindreAdresse(FR.Adresse1, FR.Adresse2));
    FChCodePostal->SetTexte(FR.CodePostal);
    FChVille->SetTexte(FR.Ville);
    FLsPays->SetValeur(FR.Pays);
    FChTelephone->SetTexte(FR.Telephone);
    FChEmail->SetTexte(FR.Email);
    FLsDevise->SetValeur(FR.Devise);
    FDtDebut->SetValeur(FR.ExerciceDebut);
    FDtFin->SetValeur(FR.ExerciceFin);
    FChForme->SetTexte(FR.FormeJuridique);
    // The control works on a double; the way back goes through Unites, which rounds to a whole
    // number of units.
    FNbCapital->SetValeur(FR.Capital.VersDouble());
    Selectionner(FLsRegistre, FR.Registre, "RCS");
    FChRegistreVille->SetTexte(FR.RegistreVille);
    FChCodeApe->SetTexte(FR.CodeApe);
    FChIban->SetTexte(FR.Iban);
    FChBic->SetTexte(FR.Bic);
    Selectionner(FLsMoyen, FR.MoyenPaiement, "58");
    FChAdresseFe->SetTexte(FR.AdresseFe);
    // The scheme is a free field, so its default is set here rather than by Selectionner. A blank
    // one shows as 0225 and is written so at the next save.
    FChSchema->SetTexte(Rogner(FR.AdresseFeSchema).isEmpty() ? QStringLiteral("0225") : FR.AdresseFeSchema);
    Selectionner(FLsRegime, FR.RegimeTva, "REEL_MENSUEL");
    FCbDebits->SetCoche(FR.OptionDebits);
    Selectionner(FLsCategorie, FR.CategorieEntreprise, "PME");
    // The SIRET enters both the previews and the key warnings, so its handler refreshes both. The
    // VAT number, the IBAN and the BIC concern the warnings alone and are wired in the
    // constructor.
    FChSiret->OnChange = [this](QObject*) {
        MentionChange();
        MajAvis();
    };
    // The previews and the warnings read the controls, so they come after all the fields have been
    // filled.
    MajMentions();
    MajAvis();
    MajPlateforme();
    FEtiPays->SetTexte(Traduire("Le pays détermine la zone de TVA proposée sur chaque fiche neuve, et donc le type d'identifiant "
                                "légal."));
    MajExercice();
}

void TxVueSociete::MentionChange()
{
    MarquerModifiee();
    MajMentions();
}

void TxVueSociete::MajMentions()
{
    // There is nothing to preview until the e-invoicing page has been built.
    if (!FChForme)
        return;
    // Works on a copy: what is typed must not reach FR before it is saved, since Valider compares
    // the VAT regime with FR and the titles are taken from it.
    TxRenseignements r = FR;
    r.FormeJuridique = Rogner(FChForme->Texte());
    r.Capital = Monnaie::DepuisUnites(Unites(FNbCapital->Valeur()));
    r.Registre = FLsRegistre->Valeur();
    r.RegistreVille = Rogner(FChRegistreVille->Texte());
    r.CodeApe = Rogner(FChCodeApe->Texte());
    r.Siret = Rogner(FChSiret->Texte());
    FEtiForme->SetTexte(ApercuFormeCapital(r));
    FEtiRegistre->SetTexte(ApercuRegistre(r));
}

void TxVueSociete::MajPlateforme()
{
    // A failure to read the platform's settings is told in its own label, so it does not stop the
    // rest of the record from loading.
    try {
        const TxReglagesPlateforme p = TxPlateformes::Lire();
        // The clear-text description is asked for only when the platform is reached by API;
        // otherwise an empty text is passed.
        FEtiPlateforme->SetTexte(TextePlateforme(p.EstApi(), p.EstApi() ? p.EnClair() : QString(), p.Entreprise));
    } catch (const std::exception& e) {
        FEtiPlateforme->SetTexte(TexteException(e));
    }
}

// Speaks of the dates held in FR, so typing in the two date fields does not change the sentence.
void TxVueSociete::MajExercice() { FEtiExercice->SetTexte(TexteExercice(FR.ExerciceDebut, FR.ExerciceFin)); }

void TxVueSociete::ChoisirPlateforme()
{
    if (SurReglerPlateforme)
        SurReglerPlateforme(CleSociete);
    else
        ActionABrancher(Traduire("Plateforme"));
    // Read again once the hook has returned, as the settings may have changed meanwhile.
    MajPlateforme();
}

// Searches from the name and postcode typed so far; if nothing is picked, the form stays
// untouched. The name, SIRET, address, postcode and town are replaced by whatever the directory
// gives, blank included, while the VAT number and the activity code are replaced only when it has
// one.
void TxVueSociete::ReprendreAnnuaire()
{
    if (Consultation())
        return;
    TxEtablissementAnnuaire e;
    if (!xChercherEntreprise(Rogner(FChRaisonSociale->Texte()), Rogner(FChCodePostal->Texte()), e))
        return;
    FChRaisonSociale->SetTexte(e.RaisonSociale);
    FChSiret->SetTexte(e.Siret);
    if (!Rogner(e.Tva).isEmpty())
        FChTvaIntracom->SetTexte(e.Tva);
    FMmAdresse->SetTexte(e.Adresse);
    FChCodePostal->SetTexte(e.CodePostal);
    FChVille->SetTexte(e.Ville);
    // Anything other than a two-character code leaves the chosen country as it is.
    if (e.Pays.size() == 2)
        FLsPays->SetValeur(e.Pays);
    if (!Rogner(e.Ape).isEmpty())
        FChCodeApe->SetTexte(e.Ape);
    // Only the controls have changed: the company taken from the directory reaches the base when
    // the record is saved.
    MarquerModifiee();
}

void TxVueSociete::AfficherMentions()
{
    // Must run once: item 1 of the layout is the stretch only the first time, afterwards it is the
    // list itself, which a second pass would take out.
    if (!FMentions) {
        FMentions = new TxVueMentions(FPageMentions);
        FMentions->setObjectName(QString());
        FMentions->SetCle(QStringLiteral("PARAM.MENTIONS"));
        // The cast holds because the constructor gave this page a QVBoxLayout; another kind of
        // layout there would have to change here too.
        auto* disposition = static_cast<QVBoxLayout*>(FPageMentions->layout());
        // The list takes the stretch's place.
        delete disposition->takeAt(1);
        // The factor of 1 gives the list all the height left under the text, whose own height is
        // fixed.
        disposition->addWidget(FMentions, 1);
    }
    FMentions->Activer();
}

void TxVueSociete::DonneesChangeesAilleurs(const QString& cle)
{
    TxVueFiche::DonneesChangeesAilleurs(cle);
    // Until its section has been shown there is no list to refresh.
    if (FMentions && cle.compare(QLatin1String("PARAM.MENTIONS"), Qt::CaseInsensitive) == 0)
        FMentions->Rafraichir();
}

// Stops at the first refusal, with the message on the field at fault and the focus moved there.
// The helper returns false so that each check can refuse in a single statement.
bool TxVueSociete::Valider()
{
    auto refuser = [](TZov_ChampBase* c, const QString& texte) {
        c->Refuser(texte);
        c->Focaliser();
        return false;
    };
    const QString code = Rogner(FChCode->Texte());
    if (code.isEmpty())
        return refuser(FChCode, Traduire("Un code est nécessaire"));
    // The record's own id goes with the code, to tell it apart from the others: keeping one's code
    // is no duplicate.
    if (TxSocieteDal::CodePris(code, FR.Id))
        return refuser(FChCode, Traduire("Ce code est déjà attribué"));
    const DateHeure d = FDtDebut->Valeur(), f = FDtFin->Valeur();
    // The order is checked only when both dates are set. Equal dates are refused as well: a year
    // starting and ending on 1 January fails, one ending on 2 January passes.
    if (d.Jours() > 0 && f.Jours() > 0 && !(d.VersDate() < f.VersDate()))
        return refuser(FDtFin, Traduire("La fin doit suivre le début"));
    if (FLsPays->Valeur().isEmpty())
        return refuser(FLsPays, Traduire("Le pays pilote la zone de TVA des fiches"));
    // Entering or leaving the franchise says what it changes first.
    const QString regime = TxTvas::ChangementDeRegime(FR.RegimeTva, FLsRegime->Valeur());
    // Asked after every check that can refuse, so the user does not confirm a change that another
    // field would then block. An empty sentence means there is nothing to confirm. Declining keeps
    // the chosen regime on screen and goes back to its list, without saving.
    if (!regime.isEmpty() && !Confirmer(TxPhrase::DuProgramme(regime), {}, TxGenreBouton::gbPrimaire)) {
        FLsRegime->Focaliser();
        return false;
    }
    // Warnings only: the record saves with them.
    MajAvis();
    return true;
}

// Called at each keystroke in these fields as well as at loading and validation. The text is
// passed as typed, without the trimming and capitals that Ecrire applies.
void TxVueSociete::MajAvis()
{
    TxRenseignements r = FR;
    r.Siret = FChSiret->Texte();
    r.TvaIntracom = FChTvaIntracom->Texte();
    r.Iban = FChIban->Texte();
    r.Bic = FChBic->Texte();
    PoserAvis(this, {QStringLiteral("Siret"), QStringLiteral("TvaIntracom"), QStringLiteral("Iban"), QStringLiteral("Bic")},
              TxSocieteDal::Avertissements(r));
}

QString TxVueSociete::Ecrire()
{
    // Starting from FR keeps the id and whatever else the record holds that no control shows.
    TxRenseignements r = FR;
    // A record that another workstation created since this one was read:
    // writing would insert a second row nobody reads.
    if (!r.Existant()) {
        if (TxSocieteDal::Lire().Existant()) {
            Alerter(TraduirePhrase("Un autre poste a enregistré les renseignements généraux entre-temps : rien n'est écrit ici. La "
                             "fiche montre maintenant les siens ; reprenez vos changements s'il le faut."));
            // Opening again replaces FR and every field with the other workstation's record; the
            // empty key returned next goes with nothing written.
            Ouvrir(QString());
            return {};
        }
    }
    r.Code = Rogner(FChCode->Texte());
    r.RaisonSociale = Rogner(FChRaisonSociale->Texte());
    r.Siret = Rogner(FChSiret->Texte());
    r.TvaIntracom = Rogner(FChTvaIntracom->Texte());
    DecouperAdresse(FMmAdresse->Texte(), r.Adresse1, r.Adresse2);
    r.CodePostal = Rogner(FChCodePostal->Texte());
    r.Ville = Rogner(FChVille->Texte());
    r.Pays = FLsPays->Valeur();
    r.Telephone = Rogner(FChTelephone->Texte());
    r.Email = Rogner(FChEmail->Texte());
    r.Devise = FLsDevise->Valeur();
    r.ExerciceDebut = FDtDebut->Valeur();
    r.ExerciceFin = FDtFin->Valeur();
    r.FormeJuridique = Rogner(FChForme->Texte());
    r.Capital = Monnaie::DepuisUnites(Unites(FNbCapital->Valeur()));
    r.Registre = FLsRegistre->Valeur();
    r.RegistreVille = Rogner(FChRegistreVille->Texte());
    r.CodeApe = Rogner(FChCodeApe->Texte()).toUpper();
    // Spaces typed for reading are dropped: "fr76 3000 6000" is stored as "FR7630006000".
    r.Iban = Rogner(FChIban->Texte()).remove(u' ').toUpper();
    r.Bic = Rogner(FChBic->Texte()).toUpper();
    r.MoyenPaiement = FLsMoyen->Valeur();
    r.AdresseFe = Rogner(FChAdresseFe->Texte());
    r.AdresseFeSchema = Rogner(FChSchema->Texte());
    r.RegimeTva = FLsRegime->Valeur();
    r.OptionDebits = FCbDebits->Coche();
    r.CategorieEntreprise = FLsCategorie->Valeur();
    TxSocieteDal::Enregistrer(r);
    // Only after Enregistrer has returned: if it throws, FR still describes the record as it was,
    // and the typed values are still in the controls.
    FR = r;
    // Empties the kept lists of countries and currencies, which Charger asks for again at the next
    // opening.
    TxReferences::Vider(QStringLiteral("pays"));
    TxReferences::Vider(QStringLiteral("devises"));
    return QString::number(FR.Id);
}

bool TxVueSociete::CibleHistorique(QString& table, int64_t& id)
{
    // A record not yet in the base has no history; the two output arguments are then left as they
    // came.
    if (!FR.Existant())
        return false;
    table = QStringLiteral("SOCIETES");
    id = FR.Id;
    return true;
}

QString TxVueSociete::TitreFiche()
{
    if (!FR.Existant())
        return Traduire("Renseignements à saisir");
    // The name when there is one, otherwise the code, which Valider does not let through empty.
    return FR.RaisonSociale.isEmpty() ? FR.Code : FR.RaisonSociale;
}

// The order of the cases decides. A record still to be filled in shows its reminder even if it has
// a SIRET; next comes the SIRET; an existing record without one gets an empty line. The last
// sentence is thus left for a record that is not in the base.
QString TxVueSociete::SousTitreFiche()
{
    if (FR.ARenseigner())
        return Traduire("Dossier neuf : l'adresse, le pays et la devise restent à renseigner. Le pays détermine la TVA de vos "
                        "fiches.");
    if (!Rogner(FR.Siret).isEmpty())
        return Format(Traduire("SIRET %s"), {FR.Siret});
    if (FR.Existant())
        return {};
    return Traduire("Aucun enregistrement : la base attend son identité");
}

TxObjet TxVueSociete::Designation() { return TxObjet::La(Traduire("fiche des renseignements généraux")); }

} // namespace zov
