/*
 * Shows and edits one vehicle of the VO/VN stock: a purchase and sale page that recomputes VAT,
 * cost price and margin as figures are typed, the vehicle form that hosts it, and a small box
 * saying for whom the vehicle is reserved. Charger reads the stock record, AfficherParc spreads it
 * over the form and the page, and EnregistrerVehicule gathers it back and stores it with the
 * vehicle. Page and form each keep their own copy, FParc; the seller's id and the identity
 * document live in the page's copy until Lire hands them over. While code fills fields, handlers
 * are muted by FEnMontre on the page and EnChargement() on the form.
 */
#include "screens/19-vehicles/FicheVO.h"
#include "core/EnregistrementIncertain.h"
#include "platform/rtl/JournalErreurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "data/reference/FormatMonnaie.h"
#include "screens/19-vehicles/BoitesVO.h"
#include "screens/19-vehicles/Commun.h"
#include "screens/19-vehicles/VenteVO.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Choix.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/forms/ClesFiche.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QScrollArea>

namespace zov {

namespace {

// This key serves both for the right to modify and for change notices: SortirDuParc announces it,
// DonneesChangeesAilleurs compares against it.
const QString CleFicheVO = QStringLiteral("VOVN.PARC.FICHE");

// LirePage takes its prices through here, so the double held by a field becomes an amount in whole
// cents before it is subtracted or compared.
Monnaie Montant(const TZov_Nombre* n) { return ArrondirAuCentime(n->Valeur()); }

// An empty date gives an empty text, so a cell or a subtitle never formats a missing day.
QString Jour(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// ---------------------------------------------------------------------------
// Purchase and sale page

TxPageAchatVente::TxPageAchatVente(QWidget* proprietaire, int largeur, int bas)
{
    // The controls are children of the inner widget p, not of FPage itself; p is also the one
    // whose minimum height grows further down.
    FPage = PageVehicules(proprietaire, largeur, bas);
    QWidget* p = FPage->widget();
    TxBlocs b(proprietaire, p, 3, largeur, 130);
    // Typed figures start with a floor of zero and show a zero as blank. A figure that may fall
    // below zero, such as the margin, has to reopen its minimum afterwards.
    auto nombre = [&](int col, const char* nom, const QString& titre, int decimales) {
        TZov_Nombre* n = b.Nombre(col, titre, decimales, true);
        n->setObjectName(QString::fromLatin1(nom));
        n->SetMinimum(0);
        n->SetZeroVide(true);
        n->SetAvecGroupes(true);
        return n;
    };
    // For figures the page computes. Being read-only from the start, they are also passed over by
    // the form's Geler, which records what it found open.
    auto lecture = [](TZov_Nombre* n) {
        n->SetLectureSeule(true);
        return n;
    };
    // A rate and its VAT amount share one captioned row, half and half.
    auto taux = [&](int col, const char* nom, const QString& titre, const char* nomMontant) {
        TZov_Nombre* t = nombre(col, nom, titre, 2);
        t->SetUnite(QStringLiteral("%"));
        t->SetMaximum(100);
        // c.Dernier is the row that nombre has just laid, so the rate and its amount must be
        // placed before another field is added to this column.
        const TxColonneBloc& c = b.Colonnes()[col];
        // Half the field less an 8 gap, the amount taking what is left: a field of 209 gives a
        // rate of 100 and an amount of 101, so the right edges still line up.
        const int l = (c.LargeurChamp - 8) / 2;
        xPlacer(t, p, c.XChamp, c.Dernier, l, 24);
        auto* m = lecture(new TZov_Nombre(p));
        m->setObjectName(QString::fromLatin1(nomMontant));
        m->SetCompact(true);
        m->SetDecimales(2);
        m->SetAvecGroupes(true);
        // The amount is computed, not typed, so its range is opened on both sides instead of
        // keeping the bounds of a typed price.
        m->SetMinimum(-TZov_Nombre::ValeurMax);
        m->SetMaximum(TZov_Nombre::ValeurMax);
        xPlacer(m, p, c.XChamp + l + 8, c.Dernier, c.LargeurChamp - l - 8, 24);
        return std::pair{t, m};
    };
    // vide tells whether the list offers an empty entry; where it does not, as for the origin and
    // the VAT type, the loading code must choose a valid code.
    auto liste = [&](int col, const char* nom, const QString& titre, bool vide) {
        TZov_ListeDeroulante* l = b.Liste(col, titre);
        l->setObjectName(QString::fromLatin1(nom));
        l->SetAvecVide(vide);
        l->SetAvecCode(false);
        return l;
    };
    b.Groupe(0, Traduire("Vendeur (achat ou reprise)"));
    CbFacture = b.Case_(0, Traduire("Facture d'achat"));
    CbFacture->setObjectName(QStringLiteral("FactureAchat"));
    EtiTiers = b.Eti(0, Traduire("Client"));
    EtiTiers->setObjectName(QStringLiteral("EtiTiers"));
    LsVendeur = new TZov_ListeDeroulante(p);
    LsVendeur->setObjectName(QStringLiteral("Vendeur"));
    b.Poser(0, LsVendeur, QString(), true);
    LsVendeur->SetAvecVide(true);
    LsVendeur->SetAvecCode(false);
    LsVendeur->SetOnRechercher([this](QObject*) { ChercherVendeur(); });
    // The page does not open records itself; the request goes to the form, whose GererVendeur also
    // remembers that a new seller may come back.
    LsVendeur->SetOnGerer([this](QObject*) {
        if (OnGerer)
            OnGerer();
    });
    LsVendeur->OnChange = [this](QObject*) { VendeurChoisi(); };
    // The name has its own field because a seller need not be in the files: with an id of 0 it is
    // free text. The limit of 80 matches the cut made when a name is copied from a third party.
    ChNom = b.Champ(0, Traduire("Nom"), 80, true);
    ChNom->setObjectName(QStringLiteral("NomVendeur"));
    EtiAdresse = new TZov_Etiquette(p);
    EtiAdresse->setObjectName(QStringLiteral("AdresseVendeur"));
    EtiAdresse->SetRole(TxRoleTexte::rtFaible);
    b.Poser(0, EtiAdresse, QString(), true);
    DtAchat = new TZov_Date(p);
    DtAchat->setObjectName(QStringLiteral("DateAchat"));
    b.Poser(0, DtAchat, Traduire("Acheté le"), true);
    NbKmAchat = nombre(0, "KmAchat", Traduire("Km à l'achat"), 0);
    NbKmAchat->SetUnite(QStringLiteral("km"));
    // This list holds at most one entry, the text of the document kept in FParc. It is typed
    // through the box opened by the search, not in the list.
    LsPiece = liste(0, "PieceIdentite", Traduire("Pièce d'identité"), true);
    LsPiece->SetOnRechercher([this](QObject*) { SaisirPiece(); });
    LsPiece->OnChange = [this](QObject*) {
        if (FEnMontre)
            return;
        // The empty entry drops the whole document.
        if (LsPiece->DonneeCourante() <= 0) {
            FParc.PieceNature.clear();
            FParc.PieceNumero.clear();
            FParc.PieceDate = DateHeure();
            FParc.PieceAutorite.clear();
            MajPiece();
        }
        Modifie();
    };

    b.Groupe(1, TraduireContexte(QStringLiteral("vovn"), QStringLiteral("Achat")));
    LsOrigine = liste(1, "Origine", Traduire("Origine"), false);
    for (const char* o : {"ACHAT", "REPRISE"})
        LsOrigine->Ajouter(QLatin1String(o), LibelleOrigineVO(QLatin1String(o)));
    NbAchatHT = nombre(1, "AchatHT", Traduire("Prix d'achat HT"), 2);
    std::tie(NbTauxAchat, NbTvaAchat) = taux(1, "TauxAchat", Traduire("TVA de l'achat"), "TvaAchat");
    NbAchatTTC = nombre(1, "AchatTTC", Traduire("Prix d'achat TTC"), 2);
    LsReglement = liste(1, "Reglement", Traduire("Réglé par"), true);
    LsReglement->SetModifiable(true);
    // Read once, when the page is built; MontrerReglement refills the list from this copy at each
    // load.
    FModesReglement = TxParcVO::LibellesReglement();
    NbCessions = lecture(nombre(1, "Cessions", Traduire("Cessions internes"), 2));
    NbRevient = lecture(nombre(1, "Revient", Traduire("Prix de revient"), 2));

    b.Groupe(2, Traduire("Vente et marge"));
    LsTypeTva = liste(2, "TypeTva", Traduire("Type de TVA"), false);
    for (const char* t : {"MARGE", "TVA"})
        LsTypeTva->Ajouter(QLatin1String(t), LibelleTypeTvaVO(QLatin1String(t)));
    ChCompte = b.Champ(2, Traduire("Compte de vente"), 20, true);
    ChCompte->setObjectName(QStringLiteral("CompteVente"));
    NbVenteHT = nombre(2, "VenteHT", Traduire("Prix de vente HT"), 2);
    std::tie(NbTauxVente, NbTvaVente) = taux(2, "TauxVente", Traduire("TVA de la vente"), "TvaVente");
    NbVenteTTC = nombre(2, "VenteTTC", Traduire("Prix de vente TTC"), 2);
    std::tie(NbTauxMarge, NbTvaMarge) = taux(2, "TauxMarge", Traduire("TVA sur la marge"), "TvaMarge");
    NbMarge = lecture(nombre(2, "Marge", Traduire("Marge prévue HT"), 2));
    // A sale below cost gives a negative margin, which the zero floor set by nombre would not
    // admit.
    NbMarge->SetMinimum(-TZov_Nombre::ValeurMax);
    NbMarge->SetMaximum(TZov_Nombre::ValeurMax);
    b.Aligner();

    // Under "Marge prévue HT", right-aligned on it, across the page.
    const TxColonneBloc& cm = b.Colonnes()[2];
    const int y = cm.Dernier + 27;
    // The labels start at 20, so this width ends them on the field's right edge: with a field at
    // 800 that is 200 wide, the width is 980 and the label ends at 1000.
    const int le = cm.XChamp + cm.LargeurChamp - 20;
    EtiBase = AjouterEtiquette(p, QString(), 20, y, le, TxRoleTexte::rtFaible);
    EtiBase->setObjectName(QStringLiteral("EtiBase"));
    EtiBase->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    EtiMarge = AjouterEtiquette(p, QString(), 20, y + 16, le, TxRoleTexte::rtFaible);
    EtiMarge->setObjectName(QStringLiteral("EtiMarge"));
    EtiMarge->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    {
        const QRect t = LsTypeTva->geometry();
        LnAide = new TZov_Lien(LsTypeTva->parentWidget());
        LnAide->setObjectName(QStringLiteral("AideTva"));
        LnAide->SetTexte(Traduire("Aide : TVA sur la marge ou TVA ?"));
        const int ppp = PixelsParPouce(proprietaire);
        const int l = Echelle(std::max(196, LargeurLibelle(LnAide->Texte()) + 4), ppp);
        // geometry() is in device pixels, hence Echelle here, where the placing helpers take
        // unscaled units. QRect::right() is left + width - 1, so the + 1 puts the link's right
        // edge exactly on that of the list.
        LnAide->setGeometry(t.right() + 1 - l, t.top() - Echelle(30, ppp), l, Echelle(18, ppp));
        LnAide->OnClick = [this](QObject*) { MontrerAideTva(); };
    }
    // The transfers under the figures; the page grows rather than crush them.
    const int yc = b.Bas() + 40;
    // Keeps at least 60 for the grid and 38 for the buttons under it. With b.Bas() at 400 and a
    // requested bas of 388, yc is 440 and bas becomes 538, which leaves the grid 538 - 440 - 38 =
    // 60.
    bas = std::max(bas, yc + 60 + 38);
    p->setMinimumHeight(Echelle(bas, PixelsParPouce(proprietaire)));
    TabCessions = static_cast<TZov_Tableau*>(xPlacer(new TZov_Tableau(p), p, 20, yc, largeur - 40, bas - yc - 38));
    TabCessions->setObjectName(QStringLiteral("Cessions"));
    TabCessions->SetLignesLibres(false);
    TabCessions->SetLectureSeule(true);
    TabCessions->SetMessageVide(Traduire("Aucune cession interne sur ce véhicule."));
    {
        TxColonneTableau cout = ColonneTableau(QStringLiteral("COUT"), Traduire("Coût"), 160, ceFige);
        cout.Droite = true;
        TabCessions->DefinirColonnes({ColonneTableau(QStringLiteral("DATE"), Traduire("Date"), 110, ceFige),
                                      ColonneTableau(QStringLiteral("NUMERO"), Traduire("Cession interne"), 170, ceFige),
                                      ColonneTableau(QStringLiteral("OBJET"), Traduire("Objet"), 520, ceFige), cout});
    }
    // Cells are read from FCessions on request, so the grid's row count must follow that vector.
    // The bounds test covers a request made while the two differ.
    TabCessions->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        if (l < 0 || l >= FCessions.size())
            return {};
        const TxCessionDeVehicule& d = FCessions[l];
        switch (c) {
        case 0: return Jour(d.DatePiece);
        case 1: return d.Brouillon ? Traduire("(brouillon)") : d.Numero;
        case 2: return d.Objet;
        default: return FormaterMontantSymbole(d.Cout);
        }
    };
    // FLigne is an index into FCessions; it loses its meaning when the vector is reloaded, which
    // is why RelireCessions resets it to -1.
    TabCessions->OnLigneChangee = [this](QObject*, int l) {
        FLigne = l;
        MajBoutonOuvrir();
    };
    TabCessions->OnDoubleClic = [this](QObject*) { OuvrirCession(); };
    BtOuvrirCession = AjouterBouton(p, Traduire("Ouvrir la cession"), 20, bas - 30, 170, TxGenreBouton::gbSecondaire);
    BtOuvrirCession->setObjectName(QStringLiteral("OuvrirCession"));
    BtOuvrirCession->OnClick = [this](QObject*) { OuvrirCession(); };
    EtiNbCessions = AjouterEtiquette(p, QString(), 204, bas - 24, largeur - 664, TxRoleTexte::rtFaible);
    EtiNbCessions->setObjectName(QStringLiteral("NbCessions"));
    BtVendre = AjouterBouton(p, Traduire("Vendre ce véhicule…"), largeur - 450, bas - 30, 200, TxGenreBouton::gbPrimaire);
    BtVendre->setObjectName(QStringLiteral("Vendre"));
    // The page just passes the click on, as it does for BtSortir: rights, unsaved changes and the
    // stored status are the form's to check.
    BtVendre->OnClick = [this](QObject*) {
        if (OnVendre)
            OnVendre();
    };
    BtSortir = AjouterBouton(p, Traduire("Sortir du parc VO/VN…"), largeur - 240, bas - 30, 220, TxGenreBouton::gbSecondaire);
    BtSortir->setObjectName(QStringLiteral("Sortir"));
    BtSortir->OnClick = [this](QObject*) {
        if (OnSortir)
            OnSortir();
    };

    // The price excl. tax is the base under normal VAT and the price incl. tax under the margin
    // scheme. Recalculer picks the one that applies, so the same handler suits both kinds of
    // field.
    auto prix = [this](QObject*) {
        if (!FEnMontre) {
            Recalculer();
            Modifie();
        }
    };
    for (TZov_Nombre* n : {NbAchatHT, NbTauxAchat, NbAchatTTC, NbVenteHT, NbTauxVente, NbTauxMarge})
        n->OnChange = prix;
    // Kept apart from the other prices because it can be typed under both schemes. Under normal
    // VAT the price excl. tax must then be worked backwards, which Recalculer does not do.
    NbVenteTTC->OnChange = [this](QObject*) {
        if (!FEnMontre) {
            VenteTTCChange();
            Modifie();
        }
    };
    LsTypeTva->OnChange = [this](QObject*) {
        if (!FEnMontre) {
            TypeTvaChange();
            Modifie();
        }
    };
    CbFacture->OnChange = [this](QObject*) { FactureChange(); };
    // None of these fields enters the figures, so marking the record as modified is enough.
    for (TZov_ChampBase* c : std::initializer_list<TZov_ChampBase*>{ChNom, DtAchat, NbKmAchat, LsOrigine, ChCompte, LsReglement})
        c->OnChange = [this](QObject*) { Modifie(); };
    MajBoutonOuvrir();
}

// Rebuilds the single entry from FParc, or leaves the list empty when there is no document. The
// flag is restored rather than cleared because Montrer calls this with it already up.
void TxPageAchatVente::MajPiece()
{
    const bool avant = FEnMontre;
    FEnMontre = true;
    LsPiece->Vider();
    const QString t = FParc.PieceIdentite();
    if (!t.isEmpty()) {
        LsPiece->Ajouter(QStringLiteral("1"), t, 1);
        LsPiece->ChoisirCode(QStringLiteral("1"));
    }
    FEnMontre = avant;
}

void TxPageAchatVente::SaisirPiece()
{
    if (FBloque)
        return;
    TxBoitePiece b(FParc);
    if (MontrerModal(b.Form()) != mrOk)
        return;
    // The box writes into a copy, and PoserPiece then trims the texts and drops the time of day
    // before anything reaches FParc. A cancelled box changes nothing.
    TxVehiculeParc p = FParc;
    b.Lire(p);
    PoserPiece(p);
}

void TxPageAchatVente::PoserPiece(const TxVehiculeParc& piece)
{
    FParc.PieceNature = Rogner(piece.PieceNature);
    FParc.PieceNumero = Rogner(piece.PieceNumero);
    FParc.PieceDate = piece.PieceDate.SansHeure();
    FParc.PieceAutorite = Rogner(piece.PieceAutorite);
    MajPiece();
    Modifie();
}

void TxPageAchatVente::MontrerAideTva()
{
    TxVehiculeParc r;
    try {
        r = LirePage();
    } catch (const std::exception&) {
        // LirePage can throw on a value it cannot convert. The help still opens then, on an empty
        // record, as it does for a user who may not see purchase prices.
        r = TxVehiculeParc();
    }
    // Who may not see purchase prices is shown the example.
    if (!Session().VoitPrixAchat())
        r = TxVehiculeParc();
    TxBoiteAideTva b(r);
    MontrerModal(b.Form());
}

// Reloads the transfers that belong to this stay of the vehicle, totals their cost in FCout and
// brings the figures up to date. An id of 0, as for a new vehicle, leaves the grid empty and the
// cost at zero.
void TxPageAchatVente::RelireCessions(int32_t idVehicule)
{
    FCessions.clear();
    FLigne = -1;
    FCout = Monnaie();
    if (idVehicule > 0) {
        try {
            for (const TxCessionDeVehicule& c : CessionsDuVehicule(idVehicule)) {
                const int jour = c.DatePiece.SansHeure().Jours();
                // The lower bound is excluded and the upper one included, by whole days. With
                // bounds at days 100 and 140, a transfer of day 100 is skipped, those of days 101
                // to 140 are kept and day 141 is skipped. A bound of zero days sets no limit.
                if (FCessionsDepuis.Jours() > 0 && jour <= FCessionsDepuis.SansHeure().Jours())
                    continue;
                if (FCessionsJusqua.Jours() > 0 && jour > FCessionsJusqua.SansHeure().Jours())
                    continue;
                FCessions << c;
            }
        } catch (const std::exception&) {
            // An empty grid says as much as a message would here.
            FCessions.clear();
        }
    }
    // Drafts are listed but cost nothing yet. With transfers of 100 and 50 and a draft of 30, the
    // grid has three rows, FCout is 150, and the label counts two transfers and adds that a draft
    // does not count.
    int n = 0;
    for (const TxCessionDeVehicule& c : std::as_const(FCessions))
        if (!c.Brouillon) {
            FCout += c.Cout;
            ++n;
        }
    TabCessions->SetNbLignes(int(FCessions.size()));
    TabCessions->Rafraichir();
    QString t;
    if (!FCessions.isEmpty()) {
        t = Format(TraduirePluriel(QStringLiteral("%d cession interne"), QStringLiteral("%d cessions internes"), n), {QVariant(n)});
        if (n < FCessions.size())
            t += QStringLiteral(" ; ") + Traduire("un brouillon ne compte pas");
    }
    EtiNbCessions->SetTexte(t);
    // The cost total enters the cost price and the margin, so the figures must follow. Recalculer
    // mutes the handlers, hence reloading the transfers does not mark the record as modified.
    Recalculer();
    MajBoutonOuvrir();
}

void TxPageAchatVente::MajBoutonOuvrir() { BtOuvrirCession->setEnabled(FLigne >= 0 && FLigne < FCessions.size()); }

void TxPageAchatVente::OuvrirCession()
{
    // A double click in the grid arrives here directly, without the enabled state of the button,
    // so the row is tested again.
    if (FLigne >= 0 && FLigne < FCessions.size())
        OuvrirPieceVente(FCessions[FLigne].IdPiece);
}

// Reaches the form's MarquerModifiee. It stays silent while code fills the fields, otherwise
// loading a record would mark it as modified.
void TxPageAchatVente::Modifie()
{
    if (!FEnMontre && OnModifie)
        OnModifie();
}

// A new vehicle is never on the margin scheme, whatever the list still shows, so FGenre must be
// set before this is asked.
bool TxPageAchatVente::SurLaMarge() const { return LsTypeTva->Valeur() == QLatin1String("MARGE") && FGenre != QLatin1String("VN"); }

// Loads a record into the page. FParc is replaced before PoserTiers and MajPiece, which write to
// it or read from it. The zones and figures are refreshed last, once the fields hold the new
// values.
void TxPageAchatVente::Montrer(const TxVehiculeParc& parc)
{
    FEnMontre = true;
    FParc = parc;
    FTauxNormal = TauxTvaParDefautVO();
    FGenre = parc.Genre == QLatin1String("VN") ? QStringLiteral("VN") : QStringLiteral("VO");
    CbFacture->SetCoche(parc.FactureAchat);
    PoserTiers(parc.IdVendeur, parc.Vendeur, parc.VendeurAdresse);
    DtAchat->SetValeur(parc.DateAchat);
    NbKmAchat->SetValeur(parc.KmAchat);
    MontrerReglement(parc.ReglementAchat);
    // An origin other than REPRISE falls back to ACHAT and, below, a VAT type other than MARGE to
    // TVA: these two lists have no empty entry to show an unset value.
    LsOrigine->ChoisirCode(parc.Origine == QLatin1String("REPRISE") ? parc.Origine : QStringLiteral("ACHAT"));
    LsTypeTva->ChoisirCode(parc.TypeTva == QLatin1String("MARGE") ? parc.TypeTva : QStringLiteral("TVA"));
    ChCompte->SetTexte(parc.CompteVente);
    NbAchatHT->SetValeur(parc.PrixAchatHT.VersDouble());
    NbTauxAchat->SetValeur(parc.TauxTvaAchat);
    NbAchatTTC->SetValeur(parc.PrixAchatTTC.VersDouble());
    NbVenteHT->SetValeur(parc.PrixVenteHT.VersDouble());
    NbTauxVente->SetValeur(parc.TauxTvaVente);
    NbVenteTTC->SetValeur(parc.PrixVenteTTC.VersDouble());
    NbTauxMarge->SetValeur(parc.TauxTvaMarge);
    MajPiece();
    FBloque = parc.Bloque();
    FCessionsDepuis = parc.CessionsDepuis;
    // For a sold vehicle, transfers dated after the exit day do not belong to this stay and must
    // not weigh on its margin. For any other status the period stays open.
    FCessionsJusqua = parc.Statut == QLatin1String("VENDU") ? parc.DateSortie : DateHeure();
    FEnMontre = false;
    MajZones();
    // Comes last because it ends in Recalculer, which needs the prices, the scheme and the
    // transfer period already in place.
    RelireCessions(parc.IdVehicule);
}

// Gives a record holding the page's own inputs and nothing else: no id, status, sales account or
// payment mode. It feeds the calculations as well as Lire, and can throw on a value that does not
// convert.
TxVehiculeParc TxPageAchatVente::LirePage() const
{
    TxVehiculeParc r;
    r.Genre = FGenre;
    r.TypeTva = FGenre == QLatin1String("VN") ? QStringLiteral("TVA") : LsTypeTva->Valeur();
    r.FactureAchat = CbFacture->Coche();
    // The seller's id and address have no typed field; PoserTiers and VendeurChoisi keep them up
    // to date in FParc.
    r.IdVendeur = FParc.IdVendeur;
    r.Vendeur = Rogner(ChNom->Texte());
    r.VendeurAdresse = FParc.VendeurAdresse;
    r.DateAchat = DtAchat->Valeur();
    r.KmAchat = Entier32(NbKmAchat->Valeur(), Traduire("Km à l'achat"));
    r.Origine = LsOrigine->Valeur();
    r.PrixAchatHT = Montant(NbAchatHT);
    r.TauxTvaAchat = NbTauxAchat->Valeur();
    r.PrixAchatTTC = Montant(NbAchatTTC);
    r.PrixVenteHT = Montant(NbVenteHT);
    r.TauxTvaVente = NbTauxVente->Valeur();
    r.PrixVenteTTC = Montant(NbVenteTTC);
    r.TauxTvaMarge = NbTauxMarge->Valeur();
    return r;
}

void TxPageAchatVente::Lire(TxVehiculeParc& parc) const
{
    // Everything is read before the first assignment, so a value that does not convert throws
    // while parc is still untouched. The genre is left to the caller, which takes it from the
    // form's own list.
    const TxVehiculeParc r = LirePage();
    parc.TypeTva = r.TypeTva;
    parc.FactureAchat = r.FactureAchat;
    parc.IdVendeur = r.IdVendeur;
    parc.Vendeur = r.Vendeur;
    parc.VendeurAdresse = r.VendeurAdresse;
    parc.DateAchat = r.DateAchat;
    parc.KmAchat = r.KmAchat;
    parc.Origine = r.Origine;
    parc.CompteVente = Rogner(ChCompte->Texte());
    parc.PieceNature = FParc.PieceNature;
    parc.PieceNumero = FParc.PieceNumero;
    parc.PieceDate = FParc.PieceDate;
    parc.PieceAutorite = FParc.PieceAutorite;
    parc.ReglementAchat = Rogner(LsReglement->Valeur());
    // Purchase figures stay as loaded for who may not see them.
    if (Session().VoitPrixAchat()) {
        parc.PrixAchatHT = r.PrixAchatHT;
        parc.TauxTvaAchat = r.TauxTvaAchat;
        parc.PrixAchatTTC = r.PrixAchatTTC;
        parc.TauxTvaMarge = r.TauxTvaMarge;
    }
    parc.PrixVenteHT = r.PrixVenteHT;
    parc.TauxTvaVente = r.TauxTvaVente;
    parc.PrixVenteTTC = r.PrixVenteTTC;
}

// Derives every dependent figure from the price that is typed under the current scheme. The
// handlers are muted throughout, because each value set here belongs to a field that may itself
// call for a calculation.
void TxPageAchatVente::Recalculer()
{
    const bool avant = FEnMontre;
    FEnMontre = true;
    TxVehiculeParc r;
    try {
        r = LirePage();
    } catch (const std::exception&) {
        // A value that cannot be read leaves the figures as they stand; the flag is put back
        // first, or the page would stay deaf to typing.
        FEnMontre = avant;
        return;
    }
    // Under the margin scheme the price incl. tax is the base: it is copied to the price excl.
    // tax, and the ordinary rates and VAT amounts go to zero.
    if (r.SurLaMarge()) {
        NbAchatHT->SetValeur(r.PrixAchatTTC.VersDouble());
        NbTauxAchat->SetValeur(0);
        NbTvaAchat->SetValeur(0);
        NbVenteHT->SetValeur(r.PrixVenteTTC.VersDouble());
        NbTauxVente->SetValeur(0);
        NbTvaVente->SetValeur(0);
        // Chiffres works on r, not on the fields, so the record needs the same values as the
        // screen.
        r.PrixAchatHT = r.PrixAchatTTC;
        r.PrixVenteHT = r.PrixVenteTTC;
    } else {
        // Under normal VAT the price excl. tax is the base: 10,000 at 20 % gives 12,000 incl. tax
        // and, by difference, 2,000 of VAT. Taking the VAT as a difference makes the three figures
        // add up to the cent.
        r.PrixAchatTTC = ArrondirAuCentime(r.PrixAchatHT.VersDouble() * (1 + r.TauxTvaAchat / 100));
        r.PrixVenteTTC = ArrondirAuCentime(r.PrixVenteHT.VersDouble() * (1 + r.TauxTvaVente / 100));
        NbAchatTTC->SetValeur(r.PrixAchatTTC.VersDouble());
        NbTvaAchat->SetValeur((r.PrixAchatTTC - r.PrixAchatHT).VersDouble());
        NbVenteTTC->SetValeur(r.PrixVenteTTC.VersDouble());
        NbTvaVente->SetValeur((r.PrixVenteTTC - r.PrixVenteHT).VersDouble());
        NbTauxMarge->SetValeur(0);
        r.TauxTvaMarge = 0;
    }
    const TxChiffresVO c = r.Chiffres(FCout);
    NbCessions->SetValeur(c.Cessions.VersDouble());
    NbRevient->SetValeur(c.PrixRevient.VersDouble());
    // TvaVente is the VAT on the margin under that scheme alone; otherwise the ordinary sale VAT
    // has its own field and this one shows zero.
    NbTvaMarge->SetValeur(r.SurLaMarge() ? c.TvaVente.VersDouble() : 0);
    NbMarge->SetValeur(c.MargePrevue.VersDouble());
    // Red marks a loss, and needs a sale price: a vehicle not yet priced is not shown as sold at a
    // loss.
    NbMarge->SetCouleurTexte(c.AvecPrixDeVente && c.MargePrevue < Monnaie() ? Couleurs().Danger : Couleurs().Texte);
    // The two lines explain the margin VAT: nothing without a sale price.
    QString base, marge;
    // For a purchase at 8,000, a sale at 10,400 and a rate of 20 %, the first line reads: margin
    // of 2,400, base of 2,400 ÷ 1.20 = 2,000, VAT of 400. With 300 of internal transfers the
    // second line adds 2,000 − 300 = 1,700.
    if (r.SurLaMarge() && c.AvecPrixDeVente) {
        const Monnaie d = r.PrixVenteTTC - r.PrixAchatTTC;
        const auto nu = MontantSansSymbole;
        const QString sep = QStringLiteral("  ·  ");
        base = Format(Traduire("Marge TTC : %s − %s = %s"), {nu(r.PrixVenteTTC), nu(r.PrixAchatTTC), FormaterMontantSymbole(d)});
        // The comparison is strict: a sale at exactly the purchase price has no margin to tax, and
        // takes the wording without VAT just like a loss.
        if (r.PrixAchatTTC < r.PrixVenteTTC)
            base += sep
                    + Format(Traduire("Base de la TVA sur la marge : %s ÷ %s = %s"),
                             {nu(d), CoefficientTva(r.TauxTvaMarge),
                              FormaterMontantSymbole(c.BaseTvaMarge)})
                    + sep + Format(Traduire("TVA : %s"), {FormaterMontantSymbole(c.TvaVente)});
        else
            base += sep + Format(Traduire("Base de la TVA sur la marge : %s"), {FormaterMontantSymbole(c.BaseTvaMarge)}) + sep
                    + Traduire("pas de TVA");
        // Without transfers there is nothing to deduct, so the second line stays empty.
        if (c.Cessions != Monnaie())
            marge = Format(Traduire("Marge prévue HT : %s − %s de cessions internes = %s"),
                           {nu(c.BaseTvaMarge), nu(c.Cessions), FormaterMontantSymbole(c.MargePrevue)});
    }
    EtiBase->SetTexte(base);
    EtiMarge->SetTexte(marge);
    FEnMontre = avant;
}

void TxPageAchatVente::VenteTTCChange()
{
    if (SurLaMarge()) {
        Recalculer();
        return;
    }
    FEnMontre = true;
    // The rate field is bounded from 0 to 100, so the divisor lies between 1 and 2 and cannot be
    // zero.
    const Monnaie ht = ArrondirAuCentime(NbVenteTTC->Valeur() / (1 + NbTauxVente->Valeur() / 100));
    NbVenteHT->SetValeur(ht.VersDouble());
    NbTvaVente->SetValeur(NbVenteTTC->Valeur() - ht.VersDouble());
    try {
        // Only the sale has changed: the cost price on screen still holds, and the margin alone is
        // computed again. The two lines on margin VAT are not touched, as they are empty under
        // this scheme.
        TxVehiculeParc r = LirePage();
        r.PrixAchatTTC = ArrondirAuCentime(r.PrixAchatHT.VersDouble() * (1 + r.TauxTvaAchat / 100));
        const TxChiffresVO c = r.Chiffres(FCout);
        NbMarge->SetValeur(c.MargePrevue.VersDouble());
        NbMarge->SetCouleurTexte(c.AvecPrixDeVente && c.MargePrevue < Monnaie() ? Couleurs().Danger : Couleurs().Texte);
    } catch (const std::exception&) {
    }
    FEnMontre = false;
}

// Carries the prices from one scheme to the other, keeping the price incl. tax as the fixed point
// in both directions.
void TxPageAchatVente::TypeTvaChange()
{
    FEnMontre = true;
    if (SurLaMarge()) {
        if (NbTauxMarge->Valeur() <= 0)
            NbTauxMarge->SetValeur(FTauxNormal);
    } else {
        // The margin scheme has set the ordinary rates to zero. They get the default rate back
        // before the divisions below, which would otherwise leave the prices excl. tax equal to
        // those incl. tax.
        if (NbTauxAchat->Valeur() <= 0)
            NbTauxAchat->SetValeur(FTauxNormal);
        if (NbTauxVente->Valeur() <= 0)
            NbTauxVente->SetValeur(FTauxNormal);
        // Must precede Recalculer, which starts from the price excl. tax. 12,000 incl. tax at 20 %
        // becomes 10,000 here and comes back as 12,000; without this step the 12,000 copied under
        // the margin scheme would be raised to 14,400.
        NbAchatHT->SetValeur(ArrondirAuCentime(NbAchatTTC->Valeur() / (1 + NbTauxAchat->Valeur() / 100)).VersDouble());
        NbVenteHT->SetValeur(ArrondirAuCentime(NbVenteTTC->Valeur() / (1 + NbTauxVente->Valeur() / 100)).VersDouble());
    }
    FEnMontre = false;
    MajZones();
    Recalculer();
}

// Any genre other than VN counts as VO. Going back to VO leaves the VAT type as it is: the margin
// scheme is then open to choice again, not restored.
void TxPageAchatVente::PoserGenre(const QString& genre)
{
    FGenre = genre == QLatin1String("VN") ? QStringLiteral("VN") : QStringLiteral("VO");
    if (FGenre == QLatin1String("VN") && LsTypeTva->Valeur() != QLatin1String("TVA")) {
        FEnMontre = true;
        // The list is changed with its handler muted, then TypeTvaChange is called by hand, so the
        // prices are converted once and the record is not marked as modified from here.
        LsTypeTva->ChoisirCode(QStringLiteral("TVA"));
        FEnMontre = false;
        TypeTvaChange();
    }
    MajZones();
    Recalculer();
}

void TxPageAchatVente::Bloquer(bool bloque)
{
    FBloque = bloque;
    MajZones();
}

// Sets what is locked, labelled, enabled and visible from the scheme, the blocked state, the
// seller and the user's rights. It has to run after a change to any of them, since nothing else on
// the page keeps these states in step.
void TxPageAchatVente::MajZones()
{
    const bool marge = SurLaMarge();
    const bool voit = Session().VoitPrixAchat();
    // Under the margin scheme prices are typed incl. tax; otherwise excl. tax.
    for (TZov_Nombre* n : {NbAchatHT, NbTauxAchat, NbVenteHT, NbTauxVente})
        n->SetLectureSeule(FBloque || marge);
    NbAchatTTC->SetLectureSeule(FBloque || !marge);
    // Open under both schemes, unlike the purchase price incl. tax, because VenteTTCChange can
    // work back from it.
    NbVenteTTC->SetLectureSeule(FBloque);
    NbTauxMarge->SetLectureSeule(FBloque || !marge);
    LsTypeTva->SetLectureSeule(FBloque || FGenre == QLatin1String("VN"));
    for (TZov_ChampBase* c :
         std::initializer_list<TZov_ChampBase*>{LsVendeur, DtAchat, NbKmAchat, LsOrigine, ChCompte, LsPiece, LsReglement})
        c->SetLectureSeule(FBloque);
    // With a seller from the files, the name is that record's own and cannot be typed over;
    // without one it is free text.
    ChNom->SetLectureSeule(FBloque || FParc.IdVendeur > 0);
    CbFacture->setEnabled(!FBloque);
    EtiTiers->SetTexte(SurFacture() ? Traduire("Fournisseur") : Traduire("Client"));
    BtSortir->setEnabled(!FBloque);
    const bool vendu = FParc.Statut == QLatin1String("VENDU");
    BtVendre->SetLibelle(vendu ? Traduire("Ouvrir la facture") : Traduire("Vendre ce véhicule…"));
    // A sold vehicle is the exception to blocking: its button opens the invoice, so it depends on
    // knowing that document and not on FBloque.
    BtVendre->setEnabled(vendu ? FParc.IdPieceVente > 0 : !FBloque);
    // Purchase figures are hidden, not emptied, for who may not see them.
    for (QWidget* w : std::initializer_list<QWidget*>{NbAchatHT, NbTauxAchat, NbTvaAchat, NbAchatTTC, NbCessions, NbRevient,
                                                      NbMarge, NbTvaMarge, NbTauxMarge, EtiBase, EtiMarge})
        w->setVisible(voit);
}

// Run before saving. It refuses on the field concerned and returns false at the first problem
// found.
bool TxPageAchatVente::Controler()
{
    // The field holds a double while the record holds 32 bits, so the limit is tested here, where
    // the field itself can carry the message, before LirePage converts the value.
    if (NbKmAchat->Valeur() > 2147483647.0) {
        NbKmAchat->Refuser(Format(Traduire("%s : au plus %s"), {Traduire("Km à l'achat"), QStringLiteral("2 147 483 647")}));
        return false;
    }
    // A purchase invoice needs a supplier from the files; a free name with an id of 0 is not
    // enough.
    if (CbFacture->Coche() && FParc.IdVendeur <= 0) {
        LsVendeur->Refuser(Traduire("« Facture d'achat » est cochée : choisissez le fournisseur"));
        return false;
    }
    return true;
}

namespace {

// The view by code, never from input; the filter bound, 200 rows at most.
QString SqlChoixVendeur(bool fournisseur)
{
    QString sql = SqlChoixClientActif();
    // This relies on the exact text of the customer query. If that FROM clause were worded
    // differently, replace would find nothing and customers would be listed under a supplier's
    // title.
    if (fournisseur)
        sql.replace(QStringLiteral("FROM V_CLIENTS V"), QStringLiteral("FROM V_FOURNISSEURS V"));
    return sql;
}

} // namespace

bool TxPageAchatVente::SurFacture() const { return CbFacture->Coche(); }

// Sets the id, address, list entry and name together so that they cannot disagree, and clears the
// error marks a refusal may have left. It does not report a change: Montrer uses it to load, and
// the other callers call Modifie themselves.
void TxPageAchatVente::PoserTiers(int32_t id, const QString& nom, const QString& adresse)
{
    const bool avant = FEnMontre;
    FEnMontre = true;
    FParc.IdVendeur = id;
    FParc.VendeurAdresse = adresse;
    LsVendeur->Vider();
    if (id > 0) {
        LsVendeur->Ajouter(QString::number(id), nom, id);
        LsVendeur->ChoisirCode(QString::number(id));
    }
    ChNom->SetTexte(nom);
    ChNom->SetEnErreur(false);
    LsVendeur->SetEnErreur(false);
    EtiAdresse->SetTexte(adresse);
    FEnMontre = avant;
}

// Lets the user pick among suppliers or customers, according to the invoice box. The chosen row
// serves for its id; the name and address are read again from the third party.
void TxPageAchatVente::ChercherVendeur()
{
    if (FBloque)
        return;
    const bool fournisseur = SurFacture();
    TxLigneChoix ligne;
    if (!xChoisirParmiTiersColonnes(fournisseur ? Traduire("Fournisseur du véhicule") : Traduire("Vendeur du véhicule"),
                                    SqlChoixVendeur(fournisseur),
                                    {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Pays"),
                                     Traduire("Téléphone"), Traduire("Portable")},
                                    {110, 230, 150, 120, 120, 120}, ligne, QString(), QStringLiteral("V"),
                                    TxReferences::TexteListeVide(fournisseur ? QStringLiteral("fournisseurs")
                                                                             : QStringLiteral("clients"))))
        return;
    QString nom, adresse;
    bool estFournisseur = false;
    // An unusable row or a third party that cannot be read leaves the present seller in place.
    if (ligne.Id <= 0 || !TxParcVO::IdentiteTiers(ligne.Id, nom, adresse, estFournisseur))
        return;
    PoserTiers(ligne.Id, Rogner(nom).left(80), adresse);
    MajZones();
    Modifie();
}

// Entry point for the form, once a seller record opened from here has been created. The kind is
// compared with the invoice box as it stands now, since it may have been ticked or cleared in the
// meantime; on a mismatch nothing is taken.
void TxPageAchatVente::PoserVendeur(int32_t idTiers)
{
    if (FBloque)
        return;
    QString nom, adresse;
    bool fournisseur = false;
    if (idTiers <= 0 || !TxParcVO::IdentiteTiers(idTiers, nom, adresse, fournisseur) || fournisseur != SurFacture())
        return;
    PoserTiers(idTiers, Rogner(nom).left(80), adresse);
    MajZones();
    Modifie();
}

void TxPageAchatVente::VendeurChoisi()
{
    if (FEnMontre)
        return;
    // The empty entry drops the third party; the name stays, now free.
    if (LsVendeur->DonneeCourante() <= 0) {
        FParc.IdVendeur = 0;
        FParc.VendeurAdresse.clear();
        EtiAdresse->SetTexte(QString());
    }
    // With the id back to 0, MajZones unlocks the name field.
    MajZones();
    Modifie();
}

// Acts on a seller from the files alone: a free name, whose id is 0, survives the change. MajZones
// then switches the caption between supplier and customer.
void TxPageAchatVente::FactureChange()
{
    if (FEnMontre)
        return;
    // A customer is no supplier, nor the reverse: the box drops the seller.
    if (FParc.IdVendeur > 0)
        PoserTiers(0, QString(), QString());
    MajZones();
    Modifie();
}

void TxPageAchatVente::MontrerReglement(const QString& reglement)
{
    // A stored mode no longer offered stays the record's own.
    const QString r = Rogner(reglement);
    LsReglement->Vider();
    for (const QString& m : std::as_const(FModesReglement))
        LsReglement->Ajouter(m, m);
    // The lookup keeps the list free of a double entry when the stored mode is still among those
    // offered, and r is trimmed beforehand so that stray blanks do not make a known mode look
    // unknown.
    if (!r.isEmpty() && LsReglement->IndexDuCode(r) < 0)
        LsReglement->Ajouter(r, r);
    LsReglement->SetValeur(r);
}

// ---------------------------------------------------------------------------
// The form

TxVueFicheVO::TxVueFicheVO(QWidget* parent) : TxVueFicheVehicule(parent, false)
{
    // Every load sets the record; building reads nothing of it.
    FParc.Genre = QStringLiteral("VO");
    FParc.Statut = QStringLiteral("PREPARATION");
    // Runs in this constructor because, during the base one, virtual calls would not yet reach
    // this class's own AjouterZones methods.
    Construire();
    SetTitre(Traduire("Véhicule d'occasion"));
    FPageAchat = std::make_unique<TxPageAchatVente>(this, 1040, 388);
    FPageAchat->OnModifie = [this] { MarquerModifiee(); };
    FPageAchat->OnSortir = [this] { SortirDuParc(); };
    FPageAchat->OnVendre = [this] { Vendre(); };
    FPageAchat->OnGerer = [this] { GererVendeur(); };
    Sections()->Ajouter(QStringLiteral("ACHAT_VENTE"), Traduire("Achat/Vente"), FPageAchat->Page(), 59327);
    DefinirTailleNaturelle(1040, 790);
}

// Adds the status list. Its handler works with two statuses: FParc.Statut, the stored one, and
// LireStatut(), the one on screen.
void TxVueFicheVO::AjouterZonesSansClient(TxBlocs& b)
{
    FLsStatut = b.Liste(0, Traduire("Statut"));
    FLsStatut->setObjectName(QStringLiteral("Statut"));
    FLsStatut->SetAvecVide(false);
    FLsStatut->SetAvecCode(false);
    FLsStatut->OnChange = [this](QObject*) {
        if (EnChargement())
            return;
        const QString statut = LireStatut();
        // A reservation held by an order belongs to that order, so its customer and name are not
        // touched from here.
        if (TxParcVO::AvecReservations() && !FParc.ParCommande()) {
            // Leaving "Réservé" forgets for whom; choosing it asks, unless a
            // name is already there.
            if (statut != QLatin1String("RESERVE")) {
                FIdReserve = 0;
                FReservePour.clear();
            } else if (FParc.Statut != QLatin1String("RESERVE") || FReservePour.isEmpty()) {
                // If the box is cancelled the status stays on reserved with no name, and the link
                // below the entry date then asks for whom.
                Reserver();
            }
            MajLienReserve();
        }
        // The record is not frozen at this point: that happens in AfficherParc, once the status
        // has been saved.
        if (statut == QLatin1String("DETRUIT") && FParc.Statut != QLatin1String("DETRUIT"))
            Informer(TraduirePhrase("« Détruit » : tout est gardé, et la fiche sera bloquée une fois enregistrée. Le véhicule sort du "
                              "parc en stock."));
        // Leaving the destroyed status on screen reopens a frozen record at once, so that it can
        // be corrected and saved.
        if (LireStatut() != QLatin1String("DETRUIT") && FGele) {
            Geler(false);
            // Geler reopens just what it had closed, and these zones may have been locked already
            // through Bloque(). They are set again by Ferme(), because the stored status is still
            // the destroyed one.
            FChPolice->SetLectureSeule(FParc.Ferme() || !TxParcVO::AvecLivrePolice());
            FLsEtiquette->SetLectureSeule(FParc.Ferme() || !TxParcVO::AvecReservations());
            FPageAchat->Bloquer(FParc.Ferme());
        }
        MarquerModifiee();
    };
}

void TxVueFicheVO::AjouterZonesSuivi(TxBlocs& b)
{
    b.Aligner();
    FLsGenreParc = b.Liste(0, Traduire("Parc VO/VN"));
    FLsGenreParc->setObjectName(QStringLiteral("GenreParc"));
    FLsGenreParc->SetAvecVide(false);
    FLsGenreParc->SetAvecCode(false);
    for (const char* g : {"VO", "VN"})
        FLsGenreParc->Ajouter(QLatin1String(g), LibelleGenreVO(QLatin1String(g)));
    // The page must hear of the genre, since a new vehicle is forced off the margin scheme and its
    // prices are converted.
    FLsGenreParc->OnChange = [this](QObject*) {
        if (EnChargement())
            return;
        FPageAchat->PoserGenre(LireGenre());
        MajTitre();
        MarquerModifiee();
    };
    FDtEntree = new TZov_Date(Entete());
    FDtEntree->setObjectName(QStringLiteral("Entree"));
    b.Poser(1, FDtEntree, Traduire("Entré le"), true);
    FDtEntree->OnChange = [this](QObject*) {
        if (EnChargement())
            return;
        MajJours();
        MarquerModifiee();
    };
    FChPolice = b.Champ(2, Traduire("N° livre de police"), 20, true);
    FChPolice->setObjectName(QStringLiteral("Police"));
    FChPolice->SetMajuscules(true);
    FChPolice->OnChange = [this](QObject*) { MarquerModifiee(); };
    const QRect g = FChPolice->geometry();
    FEtiJours = AjouterEtiquette(FChPolice->parentWidget(), QString(), 0, 0, 300, TxRoleTexte::rtFaible);
    FEtiJours->setObjectName(QStringLiteral("Jours"));
    FEtiJours->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned under the police number: a label 300 wide whose right edge falls on that of
    // the field, whatever the field's own width.
    FEtiJours->setGeometry(g.right() + 1 - Echelle(300), g.top() + Echelle(27), Echelle(300), Echelle(18));
    // Under "Entré le": for whom the vehicle is reserved, or its order.
    const QRect e = FDtEntree->geometry();
    FLienReserve = new TZov_Lien(FDtEntree->parentWidget());
    FLienReserve->setObjectName(QStringLiteral("Reserve"));
    FLienReserve->setGeometry(e.left(), e.top() + Echelle(27), e.width(), Echelle(18));
    FLienReserve->hide();
    FLienReserve->OnClick = [this](QObject*) {
        // The link has two uses. For a vehicle held by an order it opens that order, even in
        // read-only consultation; otherwise it reopens the reservation box, which needs an
        // editable record.
        if (FParc.ParCommande()) {
            if (SurOuvrirFiche)
                SurOuvrirFiche(QStringLiteral("VENTES.COMMANDES.FICHE"), QString::number(FParc.IdPieceCommande),
                               TxPiecesVente::CleDroits(QStringLiteral("CDECLI")));
            return;
        }
        if (!Consultation() && !FParc.Bloque() && LireStatut() == QLatin1String("RESERVE"))
            Reserver();
    };
}

// Returns false when the box is cancelled, and the former customer and name are then kept.
bool TxVueFicheVO::Reserver()
{
    TxBoiteReserve b(FIdReserve, FReservePour);
    if (MontrerModal(b.Form()) != mrOk)
        return false;
    PoserReserve(b.IdClient(), b.Nom());
    return true;
}

void TxVueFicheVO::PoserReserve(int32_t idClient, const QString& nom)
{
    FIdReserve = idClient;
    FReservePour = Rogner(nom).left(80);
    MajLienReserve();
    MarquerModifiee();
}

void TxVueFicheVO::GererVendeur()
{
    const bool fournisseur = FPageAchat->SurFacture();
    FCleVendeurAttendu = fournisseur ? QStringLiteral("TIERS.FOURNISSEURS.FICHE") : QStringLiteral("TIERS.CLIENTS.FICHE");
    // A newly created record is taken as the seller only if none is chosen and this form can be
    // edited. DonneesChangeesAilleurs consumes the flag.
    FAttendVendeur = FPageAchat->IdVendeur() <= 0 && !FParc.Bloque() && !Consultation();
    OuvrirFiche(FCleVendeurAttendu, fournisseur ? QStringLiteral("TIERS.FOURNISSEURS") : QStringLiteral("TIERS.CLIENTS"),
                QString::number(FPageAchat->IdVendeur()));
}

// Follows the status on screen rather than the stored one, so the link appears as soon as reserved
// is chosen. An empty text hides it.
void TxVueFicheVO::MajLienReserve()
{
    // The status list and the link are added by different methods, so the link may not exist yet
    // when this is called.
    if (!FLienReserve)
        return;
    QString t;
    if (!TxParcVO::AvecReservations())
        t.clear();
    else if (FParc.ParCommande() && LireStatut() == QLatin1String("RESERVE"))
        t = Format(Traduire("Ouvrir le bon de commande %s"), {FParc.NumeroCommande});
    else if (LireStatut() == QLatin1String("RESERVE"))
        t = FReservePour.isEmpty() ? Traduire("Réservé : indiquer pour qui…") : Format(Traduire("Réservé pour %s…"), {FReservePour});
    FLienReserve->SetTexte(t);
    FLienReserve->setVisible(!t.isEmpty());
}

void TxVueFicheVO::AjouterZonesCarteGrise(TxBlocs& b)
{
    FLsEtiquette = b.Liste(1, Traduire("Étiquette énergie (A à G)"));
    FLsEtiquette->setObjectName(QStringLiteral("EtiquetteEnergie"));
    FLsEtiquette->SetAvecVide(true);
    FLsEtiquette->SetAvecCode(false);
    for (QChar c : QStringLiteral("ABCDEFG"))
        FLsEtiquette->Ajouter(QString(c), QString(c));
    FLsEtiquette->OnChange = [this](QObject*) { MarquerModifiee(); };
}

// The purchase and sale section is activated after the base has finished, so it prevails over
// whichever section the base left open.
void TxVueFicheVO::ApresChargement()
{
    TxVueFicheVehicule::ApresChargement();
    Sections()->Activer(QStringLiteral("ACHAT_VENTE"));
}

QString TxVueFicheVO::LireGenre() const
{
    return FLsGenreParc->Valeur() == QLatin1String("VN") ? QStringLiteral("VN") : QStringLiteral("VO");
}

// An empty list, as before the first load, counts as PREPARATION, so callers never compare against
// an empty status.
QString TxVueFicheVO::LireStatut() const
{
    const QString s = FLsStatut->Valeur();
    return s.isEmpty() ? QStringLiteral("PREPARATION") : s;
}

bool TxVueFicheVO::EstNouvelle(const QString& cle)
{
    return cle.isEmpty() || EstCleNouveau(cle);
}

// Freezes or reopens the whole form for a destroyed vehicle. It records what it closes, so that
// reopening leaves alone the fields locked for another reason, such as computed figures or the
// grid of transfers.
void TxVueFicheVO::Geler(bool geler)
{
    if (geler == FGele)
        return;
    FGele = geler;
    if (!geler) {
        // QPointer turns null when its widget is destroyed, so a control removed since the freeze
        // is skipped.
        for (const QPointer<TZov_ChampBase>& c : std::as_const(FGeles))
            if (c)
                c->SetLectureSeule(false);
        for (const QPointer<TZov_Case>& c : std::as_const(FCasesGelees))
            if (c)
                c->setEnabled(true);
        for (const QPointer<TZov_Tableau>& t : std::as_const(FTableauxGeles))
            if (t)
                t->SetLectureSeule(false);
        FGeles.clear();
        FCasesGelees.clear();
        FTableauxGeles.clear();
        return;
    }
    // The status stays open, so that the record can be put back; the footer
    // and the banner are the form's own.
    auto libre = [this](QWidget* w) {
        return w == FLsStatut || (Pied() && Pied()->isAncestorOf(w)) || (Bandeau() && Bandeau()->isAncestorOf(w));
    };
    // Controls that are already read-only are left out of the record; listing them here would make
    // a later reopening unlock them.
    for (TZov_ChampBase* c : findChildren<TZov_ChampBase*>())
        if (!libre(c) && !c->LectureSeule()) {
            c->SetLectureSeule(true);
            FGeles << c;
        }
    for (TZov_Case* c : findChildren<TZov_Case*>())
        if (!libre(c) && c->isEnabled()) {
            c->setEnabled(false);
            FCasesGelees << c;
        }
    for (TZov_Tableau* t : findChildren<TZov_Tableau*>())
        if (!libre(t) && !t->LectureSeule()) {
            t->SetLectureSeule(true);
            FTableauxGeles << t;
        }
}

// The key names a row of the stock, not a vehicle; the base form is then given the vehicle's own
// id. A new key tells through its arguments whether a VO or a VN is being created.
void TxVueFicheVO::Charger(const QString& cle)
{
    // The record shown before may have been frozen. It is reopened before the fields are refilled,
    // and AfficherParc freezes the form again at its end if the new one calls for it.
    Geler(false);
    if (EstNouvelle(cle)) {
        const bool neuf = cle.compare(CleNouveau({{QStringLiteral("PARC"), QStringLiteral("VN")}}), Qt::CaseInsensitive) == 0;
        FParc = TxParcVO::Nouveau(neuf ? QStringLiteral("VN") : QStringLiteral("VO"));
        // The vehicle form reads its own arguments of a new key.
        TxVueFicheVehicule::Charger(EstCleNouveau(cle, Qt::CaseSensitive) ? cle : QString());
    } else {
        bool ok = false;
        const int32_t id = cle.toInt(&ok);
        // A key that is not a number is read as 0, and ends in the same message as a vehicle that
        // has left the stock.
        FParc = TxParcVO::Lire(ok ? id : 0);
        if (FParc.Id <= 0)
            throw EZov(Traduire("Ce véhicule n'est plus dans le parc VO/VN."));
        TxVueFicheVehicule::Charger(QString::number(FParc.IdVehicule));
    }
    FAutresPassages.clear();
    if (FParc.Id > 0) {
        // The police-book numbers of the vehicle's other stays, newest first.
        try {
            QStringList numeros;
            // Leaves out the present stay and those without a number. With stays numbered 12, none
            // and 7, and 12 on screen, the subtitle mentions 7 alone.
            for (const TxVehiculeParc& p : TxParcVO::HistoriqueVehicule(FParc.IdVehicule))
                if (p.Id != FParc.Id && !Rogner(p.NumeroPolice).isEmpty())
                    numeros << Rogner(p.NumeroPolice);
            FAutresPassages = numeros.join(QStringLiteral(", "));
        } catch (const std::exception&) {
            // These numbers serve the subtitle alone, so failing to read them does not prevent the
            // record from opening.
            FAutresPassages.clear();
        }
    }
    AfficherParc();
}

// Shows FParc on the whole form, after a load as well as after a save. Callers run it while
// EnChargement() is true or from Charger, as it sets fields whose handlers would otherwise react.
void TxVueFicheVO::AfficherParc()
{
    FLsStatut->Vider();
    for (const QString& s : StatutsSaisissablesVO())
        FLsStatut->Ajouter(s, LibelleStatutVO(s));
    // A closed status is not among those the user may choose; it is added for this record so that
    // the list can show it.
    if (FParc.Ferme())
        FLsStatut->Ajouter(FParc.Statut, LibelleStatutVO(FParc.Statut));
    FLsStatut->ChoisirCode(FParc.Statut.isEmpty() ? QStringLiteral("PREPARATION") : FParc.Statut);
    // While an order holds the vehicle, the status cannot be changed by hand.
    FLsStatut->SetLectureSeule(FParc.ParCommande());
    FLsGenreParc->ChoisirCode(FParc.Genre == QLatin1String("VN") ? QStringLiteral("VN") : QStringLiteral("VO"));
    FDtEntree->SetValeur(FParc.DateEntree);
    FChPolice->SetTexte(FParc.NumeroPolice);
    FChPolice->SetLectureSeule(FParc.Bloque() || !TxParcVO::AvecLivrePolice());
    FChPolice->SetIndication(FParc.NumeroPolice.isEmpty() ? Traduire("donné à l'enregistrement") : QString());
    FLsEtiquette->ChoisirCode(FParc.EtiquetteEnergie);
    FLsEtiquette->SetLectureSeule(FParc.Bloque() || !TxParcVO::AvecReservations());
    FPageAchat->Montrer(FParc);
    FIdReserve = FParc.IdReserve;
    FReservePour = Rogner(FParc.ReservePour);
    MajLienReserve();
    MajJours();
    MajTitre();
    // Last on purpose: each zone must first have its own locks, so that Geler records just the
    // controls that were still open.
    Geler(FParc.Statut == QLatin1String("DETRUIT"));
}

void TxVueFicheVO::MajJours()
{
    // Works on a copy carrying the date typed on screen, so the number of days follows the field
    // before anything is saved.
    TxVehiculeParc p = FParc;
    p.DateEntree = FDtEntree->Valeur();
    if (p.DateEntree.EstVide()) {
        FEtiJours->SetTexte(QString());
        return;
    }
    const int n = p.Jours(DateHeure::Depuis(JourCourant()));
    FEtiJours->SetTexte(
        p.DateSortie.EstVide()
            ? Format(TraduirePluriel(QStringLiteral("Dans le parc depuis %d jour"), QStringLiteral("Dans le parc depuis %d jours"), n), {QVariant(n)})
            : Format(TraduirePluriel(QStringLiteral("Resté %d jour dans le parc"), QStringLiteral("Resté %d jours dans le parc"), n), {QVariant(n)}));
}

void TxVueFicheVO::MajTitre() { SetTitre(LireGenre() == QLatin1String("VN") ? Traduire("Véhicule neuf") : Traduire("Véhicule d'occasion")); }

// The base checks come first. A refusal on the page also brings its section forward, otherwise the
// field at fault could stay hidden behind another one.
bool TxVueFicheVO::Valider()
{
    if (!TxVueFicheVehicule::Valider())
        return false;
    if (FDtEntree->Valeur().EstVide()) {
        FDtEntree->Refuser(Traduire("Indiquez la date d'entrée du véhicule dans le parc"));
        FDtEntree->Focaliser();
        return false;
    }
    if (!FPageAchat->Controler()) {
        Sections()->Activer(QStringLiteral("ACHAT_VENTE"));
        return false;
    }
    return true;
}

// Gathers the stock record and saves it together with the vehicle. It starts from FParc, so
// whatever has no field on screen keeps its loaded value.
int32_t TxVueFicheVO::EnregistrerVehicule(TxVehicule& vehicule)
{
    TxVehiculeParc r = FParc;
    r.Genre = LireGenre();
    r.Statut = LireStatut();
    r.DateEntree = FDtEntree->Valeur();
    r.NumeroPolice = Rogner(FChPolice->Texte());
    r.EtiquetteEnergie = Rogner(FLsEtiquette->Valeur());
    FPageAchat->Lire(r);
    if (!r.ParCommande()) {
        const bool reserve = r.Statut == QLatin1String("RESERVE");
        // The reservation is dated today when the status becomes reserved. A record already stored
        // as reserved keeps its date, even if the name changes.
        if (reserve && FParc.Statut != QLatin1String("RESERVE"))
            r.DateReservation = DateHeure::Depuis(JourCourant());
        // Any other status clears the customer, the name and the date together, so no trace of a
        // past reservation stays on the record.
        r.IdReserve = reserve ? FIdReserve : 0;
        r.ReservePour = reserve ? FReservePour : QString();
        if (!reserve)
            r.DateReservation = DateHeure();
    }
    r.CleEnregistrement = CleDEnregistrement();
    const int32_t id = TxParcVO::Enregistrer(vehicule, r);
    if (r.Id <= 0)
        r = TxParcVO::Lire(id);
    // Replaced once the save has succeeded: if Enregistrer throws, the form still compares against
    // what was stored before.
    FParc = r;
    // The base works with the vehicle's id, whereas this form is keyed by the stock row; Ecrire
    // makes the change of key.
    return vehicule.Id;
}

QString TxVueFicheVO::Ecrire()
{
    if (TxVueFicheVehicule::Ecrire().isEmpty())
        return {};
    // Shows the record again as stored, including the values settled at saving, and locks or
    // freezes it if its new status requires. Running it as a load keeps the handlers from marking
    // it as modified.
    ExecuterEnChargement([this] { AfficherParc(); });
    return QString::number(FParc.Id);
}

bool TxVueFicheVO::SupprimerFiche()
{
    TxParcVO::Supprimer(FParc.Id);
    return true;
}

// A vehicle with a police-book number cannot be deleted, since its line must stay in the book;
// SortirDuParc is the way out for it.
bool TxVueFicheVO::SuppressionPossible() { return !FParc.Bloque() && Rogner(FParc.NumeroPolice).isEmpty(); }

// Whether the button shows is the base's decision; a blocked record merely disables it.
bool TxVueFicheVO::BoutonSecondaire(QString& libelle, int& glyphe, bool& actif)
{
    const bool montre = TxVueFicheVehicule::BoutonSecondaire(libelle, glyphe, actif);
    if (FParc.Bloque())
        actif = false;
    return montre;
}

QString TxVueFicheVO::TitreFiche()
{
    if (Vehicule().EstNouveau())
        return FParc.Genre == QLatin1String("VN") ? Traduire("Nouveau véhicule neuf") : Traduire("Nouveau véhicule d'occasion");
    return TxVueFicheVehicule::TitreFiche();
}

// Built from FParc, so it tells the stored state and not what is being typed. A sale comes first,
// then an exit or a cancellation, and the trade-in's origin is mentioned when neither of these
// applies.
QString TxVueFicheVO::SousTitreFiche()
{
    if (Vehicule().EstNouveau())
        return {};
    QStringList parts;
    QString t = LibelleGenreVO(FParc.Genre) + QStringLiteral(" · ");
    // A reservation text that names someone replaces the plain status label; when it is empty, the
    // label is used.
    const QString reservation = FParc.Statut == QLatin1String("RESERVE") ? TxParcVO::TexteReservation(FParc) : QString();
    t += reservation.isEmpty() ? LibelleStatutVO(FParc.Statut) : reservation;
    if (FParc.Statut == QLatin1String("VENDU") && !FParc.DateVente.EstVide()) {
        t += u' ' + Format(Traduire("le %s"), {Jour(FParc.DateVente)});
        if (!FParc.Acheteur.isEmpty())
            t += u' ' + Format(Traduire("à %s"), {FParc.Acheteur});
        if (!FParc.NumeroVente.isEmpty())
            t += QStringLiteral(" · ") + Format(Traduire("facture %s"), {FParc.NumeroVente});
    } else if ((FParc.Statut == QLatin1String("SORTI") || FParc.Statut == QLatin1String("ANNULE")) && !FParc.DateSortie.EstVide()) {
        t += u' ' + Format(Traduire("le %s"), {Jour(FParc.DateSortie)});
    } else if (FParc.Origine == QLatin1String("REPRISE") && !FParc.NumeroReprise.isEmpty()) {
        t += QStringLiteral(" · ") + Format(Traduire("repris sur la facture %s"), {FParc.NumeroReprise});
    }
    parts << t;
    if (!FParc.NumeroPolice.isEmpty())
        parts << Format(Traduire("n° %s du livre de police"), {FParc.NumeroPolice});
    if (!FAutresPassages.isEmpty())
        parts << Format(Traduire("déjà passé dans le parc sous le n° %s"), {FAutresPassages});
    return parts.join(QStringLiteral(" · "));
}

TxObjet TxVueFicheVO::Designation() { return TxObjet::La(Traduire("fiche du véhicule")); }

TxObjet TxVueFicheVO::ObjetAbouti()
{
    // Named by its registration, as the session's line names it.
    QString immatriculation;
    try {
        if (FParc.Id > 0)
            immatriculation = NumeroEnregistrement(Connexion(), {QStringLiteral("VOVN_VEHICULES"), QStringLiteral("ID_VOVN"), QStringLiteral("-")},
                                                   QString::number(FParc.Id));
    } catch (const std::exception& e) {
        // The registration merely completes the wording, so an error is logged and the object goes
        // without it.
        JournaliserErreur(QStringLiteral("Immatriculation d'un véhicule du parc"), MessageDe(e));
    }
    return TxObjet::Le(Traduire("véhicule du parc VO/VN")).Suivi(immatriculation);
}

TxObjet TxVueFicheVO::ObjetEnAttente() { return TxObjet::Le(Traduire("véhicule du parc VO/VN")); }

// Reacts to three kinds of notice, in this order: a seller record just created from here, a change
// to the stock record itself, and a change to the internal transfers.
void TxVueFicheVO::DonneesChangeesAilleurs(const QString& cle)
{
    TxVueFicheVehicule::DonneesChangeesAilleurs(cle);
    // The seller record opened from the page, once created, is the seller.
    const TxDernierEnregistrement& dernier = DernierEnregistrement();
    if (FAttendVendeur && cle.compare(FCleVendeurAttendu, Qt::CaseInsensitive) == 0
        && dernier.CleVue.compare(FCleVendeurAttendu, Qt::CaseInsensitive) == 0 && dernier.Creation) {
        FAttendVendeur = false;
        // A seller chosen while the other record was open is kept; the new one fills an empty
        // place and nothing else.
        if (FPageAchat->IdVendeur() <= 0 && !Consultation()) {
            bool ok = false;
            const int32_t id = dernier.CleEnreg.toInt(&ok);
            FPageAchat->PoserVendeur(ok ? id : 0);
        }
        return;
    }
    // Another workstation's save arrives without a key. Typing is never
    // thrown away: only an unmodified stored record is read again.
    if ((cle.isEmpty() || cle.compare(CleFicheVO, Qt::CaseInsensitive) == 0) && FParc.Id > 0 && !Modifiee() && !EnChargement()) {
        TxVehiculeParc r;
        try {
            r = TxParcVO::Lire(FParc.Id);
        } catch (const std::exception&) {
            return;
        }
        // A notice without a key may concern any record. Comparing the status and the row version
        // avoids reloading this one when it has not changed.
        if (r.Id > 0 && (r.Statut != FParc.Statut || r.VersionLigne != FParc.VersionLigne)) {
            const QString id = QString::number(FParc.Id);
            ExecuterEnChargement([&] { Charger(id); });
            MajBandeau();
        }
        return;
    }
    // Only the transfers and the figures are refreshed, so this is done even when the form holds
    // unsaved typing.
    if (cle.compare(QLatin1String("VENTES.CESSIONS"), Qt::CaseInsensitive) == 0
        || cle.compare(QLatin1String("VENTES.CESSIONS.FICHE"), Qt::CaseInsensitive) == 0)
        ExecuterEnChargement([&] { FPageAchat->RelireCessions(FParc.IdVehicule); });
}

// Takes the vehicle out of the stock and closes the form. It needs a stored record, the right to
// modify, no unsaved change and the user's agreement, in that order.
void TxVueFicheVO::SortirDuParc()
{
    // An exit whose answer was lost is asked first.
    if (FParc.Id <= 0 || !ExigerDroit(CleFicheVO, dModifier) || !AttenteEnregistrement()->AvantEnregistrement())
        return;
    if (Modifiee()) {
        Informer(TraduirePhrase("Enregistrez d'abord la fiche du véhicule."));
        return;
    }
    const QString debut = Traduire("Sortir ce véhicule du parc VO/VN ? Il redevient un véhicule du garage, dans la liste "
                                   "« Véhicules » : son achat et ses cessions internes le suivent.");
    // The question depends on the police number: without one, the sale price and status are lost;
    // with one, the line stays in the book and the number is never used again.
    const QString question =
        FParc.NumeroPolice.isEmpty()
            ? debut + u' ' + Traduire("Son prix de vente et son statut ne sont pas gardés.")
            : debut + QStringLiteral("\r\n")
                  + Format(Traduire("Il a le n° %s du livre de police : sa ligne y reste, « Sorti du parc » à ce jour, et ce "
                                    "numéro ne servira plus."),
                           {FParc.NumeroPolice});
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbPrimaire))
        return;
    PreparerAttente();
    AttenteEnregistrement()->Objet = TxObjet::La(Traduire("sortie du parc VO/VN du véhicule"));
    try {
        // The exit runs through the waiting mechanism with its own key, which is what allows an
        // uncertain outcome to be told from a failure in the handlers below.
        AttenteEnregistrement()->Enregistrer([this](const QString& cle) { TxParcVO::Sortir(FParc.Id, cle); });
    } catch (const EValidationIncertaine& e) {
        // Numbered, the form waits, frozen, for the server to tell; not
        // numbered, its row went or not: the box says to look first.
        AttenteEnregistrement()->MontrerIncertain(e);
        return;
    } catch (const std::exception& e) {
        MontrerException(e, {}, Traduire("La sortie du véhicule du parc VO/VN n'a pas abouti"));
        return;
    }
    // The pending state is dropped before the view closes, and closing comes last because nothing
    // of the form may be relied on after it.
    OublierModifications();
    if (SurDonneesChangees)
        SurDonneesChangees(CleFicheVO);
    if (SurFermerVue)
        SurFermerVue(this);
}

// What the button does depends on the stored status. A sold or ordered vehicle just opens its
// document, so these cases come before the right to modify and the test for unsaved changes; a
// real sale needs both.
void TxVueFicheVO::Vendre()
{
    if (FParc.Id <= 0) {
        Informer(TraduirePhrase("Enregistrez d'abord la fiche du véhicule."));
        return;
    }
    if (FParc.Statut == QLatin1String("VENDU")) {
        if (FParc.IdPieceVente > 0 && SurOuvrirFiche)
            SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(FParc.IdPieceVente),
                           TxPiecesVente::CleDroits(QStringLiteral("FACCLI")));
        return;
    }
    if (FParc.ParCommande()) {
        if (SurOuvrirFiche)
            SurOuvrirFiche(QStringLiteral("VENTES.COMMANDES.FICHE"), QString::number(FParc.IdPieceCommande),
                           TxPiecesVente::CleDroits(QStringLiteral("CDECLI")));
        return;
    }
    if (!ExigerDroit(CleFicheVO, dModifier))
        return;
    if (Modifiee()) {
        Informer(TraduirePhrase("Enregistrez d'abord la fiche du véhicule."));
        return;
    }
    xVendreVehicule(FParc.Id);
}

// The reservation is for a customer from the files or for a free name. Either way the name is read
// from the same field, and the id tells the two apart: 0 means a free name.
TxBoiteReserve::TxBoiteReserve(int32_t idClient, const QString& pour)
{
    FForm.reset(CreerFenetreDialogue(Traduire("Réservé pour"), 520, 212));
    TxFenetreDialogue* f = FForm.get();
    AjouterEtiquette(f,
                     Traduire("Pour qui ce véhicule est réservé : un client du fichier, ou un nom. Réservé pour un client du "
                              "fichier, il ne se vendra pas à un autre."),
                     20, 14, 480, TxRoleTexte::rtFaible);
    AjouterEtiquette(f, Traduire("Client"), 20, 76, 102, TxRoleTexte::rtCorps);
    FLsClient = xPlacer(new TZov_ListeDeroulante(f), f, 130, 72, 370, 24);
    FLsClient->setObjectName(QStringLiteral("Client"));
    FLsClient->SetCompact(true);
    FLsClient->SetAvecVide(true);
    FLsClient->SetAvecCode(false);
    FLsClient->SetIndication(Traduire("Choisir un client…"));
    FLsClient->SetOnRechercher([this](QObject*) { ChercherClient(); });
    FLsClient->OnChange = [this](QObject*) {
        // The empty entry: a free name again, the customer's still in it.
        if (FLsClient->DonneeCourante() <= 0) {
            FIdClient = 0;
            FChNom->SetLectureSeule(false);
        }
    };
    AjouterEtiquette(f, Traduire("Ou un nom"), 20, 110, 102, TxRoleTexte::rtCorps);
    FChNom = xPlacer(new TZov_Champ(f), f, 130, 106, 370, 24);
    FChNom->setObjectName(QStringLiteral("Nom"));
    FChNom->SetCompact(true);
    FChNom->SetLongueurMax(80);
    FChNom->SetTexte(Rogner(pour).left(80));
    AjouterBouton(f, Traduire("Annuler"), 270, 160, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 390, 160, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    // Comes after the name received has been put in its field, so that a known customer replaces
    // it with the name in the files, while an unknown one leaves it as it was.
    if (idClient > 0)
        PoserClient(idClient);
}

void TxBoiteReserve::ChercherClient()
{
    TxLigneChoix ligne;
    if (ChoisirClientActif(Traduire("Réservé pour"), ligne))
        PoserClient(ligne.Id);
}

TxBoiteReserve::~TxBoiteReserve() = default;

void TxBoiteReserve::PoserClient(int32_t idClient)
{
    // Reset first, so a customer who cannot be read leaves an empty list and an editable name, not
    // an id without its name.
    FIdClient = 0;
    FLsClient->Vider();
    QString nom, adresse;
    bool fournisseur = false;
    if (idClient > 0 && TxParcVO::IdentiteTiers(idClient, nom, adresse, fournisseur)) {
        FIdClient = idClient;
        FLsClient->Ajouter(QString::number(idClient), nom, idClient);
        FLsClient->ChoisirCode(QString::number(idClient));
        FChNom->SetTexte(Rogner(nom).left(80));
    }
    // A customer's name cannot be edited here; choosing the empty entry unlocks it and keeps the
    // text.
    FChNom->SetLectureSeule(FIdClient > 0);
}

// Trimmed and cut to 80 characters, and possibly empty: the box does not insist on a name, and the
// link on the form then asks for it.
QString TxBoiteReserve::Nom() const { return Rogner(FChNom->Texte()).left(80); }

} // namespace zov
