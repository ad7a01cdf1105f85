#include "screens/24-banking/LotsBancaires.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FichiersPartages.h"
#include "data/payments/Banques.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "data/lists/Source.h"

#include <QDir>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace zov {

namespace {

QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }
QString Jour(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

TxColonneTableau Colonne(const char* cle, const char* titre, int largeur, TxTypeCellule type, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre ? Traduire(QString::fromUtf8(titre)) : QString(),
                                        largeur, type);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

bool Coche(const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); }

void Annoncer(std::initializer_list<const char*> cles)
{
    if (SurDonneesChangees)
        for (const char* c : cles)
            SurDonneesChangees(QString::fromLatin1(c));
}

TxFenetreDialogue* Boutons(TxFenetreDialogue* f, int xAnnuler, int y, const QString& annuler, const QString& ok, int largeurOk,
                           TxGenreBouton genreOk)
{
    TZov_Bouton* a = AjouterBouton(f, annuler, xAnnuler, y, 110, TxGenreBouton::gbSecondaire);
    a->setObjectName(QStringLiteral("Annuler"));
    a->SetModalResult(mrCancel);
    TZov_Bouton* b = AjouterBouton(f, ok, xAnnuler + 120, y, largeurOk, genreOk);
    b->setObjectName(QStringLiteral("Valider"));
    b->SetModalResult(mrOk);
    return f;
}

TZov_ListeDeroulante* ListeBanques(QWidget* c, const QString& titre, bool parIcs)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, c, 210, 12, 360, 55);
    l->setObjectName(QStringLiteral("Banque"));
    l->SetTitre(titre);
    l->SetAvecCode(false);
    l->SetAvecVide(false);
    const QVector<TxCodeLibelle> banques = TxBanques::Choix();
    l->Definir(banques);
    QString choix = banques.isEmpty() ? QString() : banques.first().Code;
    if (parIcs)
        for (const TxCodeLibelle& b : banques)
            if (!Rogner(TxBanques::Lire(b.Code.toInt()).Ics).isEmpty()) {
                choix = b.Code;
                break;
            }
    if (!choix.isEmpty())
        l->SetValeur(choix);
    return l;
}

TZov_Date* DateLot(QWidget* c, const QString& titre, DateHeure valeur)
{
    auto* d = xPlacer(new TZov_Date, c, 20, 12, 170, 55);
    d->setObjectName(QStringLiteral("Date"));
    d->SetTitre(titre);
    d->SetValeur(valeur);
    return d;
}

// The batch dialog shown again until a batch is made or the dialog is
// dismissed (0). creer makes it at the dialog's date and bank of the rows
// ticked, or says there are none (nullopt).
qint64 FaireLot(TxFenetreDialogue* f, TZov_Tableau* tableau,
                const std::function<std::optional<qint64>(DateHeure date, int banque)>& creer)
{
    for (;;) {
        if (MontrerModal(f) != mrOk)
            return 0;
        if (!tableau->ValiderSaisie())
            continue;
        try {
            const std::optional<qint64> id = creer(f->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur(),
                                                   f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Banque"))->Valeur().toInt());
            if (id)
                return *id;
            Alerter(Traduire("Rien n'est coché."));
        } catch (const Exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("La création"), Traduire("le lot")));
        }
    }
}

// The batch's stored text as it went, through a temporary file, never half
// written, proposed as "prefixe-numero-yyyyMMdd.xml"; a batch without one says so.
void EnregistrerFichier(const QString& texte, const QString& titre, const QString& prefixe, const QString& numero, DateHeure date,
                        const std::function<QString(const QString&)>& avis)
{
    if (texte.isEmpty()) {
        Alerter(Traduire("Ce lot n'a pas de fichier."));
        return;
    }
    const QString nom = QStringLiteral("%1-%2-%3.xml").arg(prefixe, numero, date.VersDate().toString(QStringLiteral("yyyyMMdd")));
    QString chemin;
    int filtre = 0;
    if (!DemanderFichierExport(nullptr, titre, Traduire("Fichier SEPA (*.xml)") + QStringLiteral("|*.xml"), nom, chemin, filtre))
        return;
    QString raison;
    if (!EcrireFichierPartage(chemin, texte.toUtf8(), raison)) {
        AfficherErreur(Format(Traduire("Le fichier n'a pas pu être écrit : %s"), {raison}));
        return;
    }
    Informer(avis(QDir::toNativeSeparators(chemin)));
}

} // namespace

// ----- Lists ---------------------------------------------------------------------------------

TxVuePrelevements::TxVuePrelevements(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Prélèvements"));
    Construire();
}

// The batch rows keep no author: "Par" stays empty.
QString TxVuePrelevements::Sql()
{
    return QStringLiteral(
        "SELECT P.ID_LOT, P.NUMERO, P.DATE_PRELEVEMENT, B.LIBELLE AS BANQUE, P.SCHEMA_SEPA, P.NB, P.MONTANT,  (SELECT COUNT(*) "
        "FROM REGLEMENTS_CLIENTS R JOIN REGLEMENTS_CLIENTS X ON X.ID_ANNULE = R.ID_REGLEMENT    WHERE R.ID_PRELEVEMENT = P.ID_LOT "
        "AND X.SUPPRIME_LE IS NULL) AS NB_REJETS,  P.NOTE, P.CREE_LE, CAST('' AS VARCHAR(60)) AS UTILISATEUR FROM LOTS_PRELEVEMENT P "
        "JOIN BANQUES B ON B.ID_BANQUE = P.ID_BANQUE");
}

void TxVuePrelevements::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("DATE_PRELEVEMENT"), Traduire("Prélevé le"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("BANQUE"), Traduire("Banque"), tcTexte, 200);
    AjouterColonne(QStringLiteral("SCHEMA_SEPA"), Traduire("Schéma"), tcTexte, 70);
    AjouterColonne(QStringLiteral("NB"), Traduire("Clients"), tcEntier, 80);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 120);
    AjouterColonne(QStringLiteral("NB_REJETS"), Traduire("Rejets"), tcEntier, 70);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Fait le"), tcDateHeure, 140, false);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Par"), tcTexte, 140, false);
}

void TxVuePrelevements::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("DATE_PRELEVEMENT"), stDecroissant}, {QStringLiteral("ID_LOT"), stDecroissant}});
}

QString TxVuePrelevements::NomSingulier() { return Traduire("lot"); }
QString TxVuePrelevements::NomPluriel() { return Traduire("lots"); }
qint64 TxVuePrelevements::LotCourant() const { return IdCourant(); }

void TxVuePrelevements::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("FICHIER"), Traduire("Enregistrer le fichier…"), GlypheEnregistrer, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("REJET"), Traduire("Rejet…"), GlypheFlecheGauche, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

bool TxVuePrelevements::ExecuterAction(const QString& cle)
{
    const QString aucun = Format(Traduire("Choisissez d'abord %s."), {Traduire("le lot")});
    if (cle == QLatin1String("NOUVEAU") || cle == QLatin1String("PRELEVER")) {
        if (xNouveauLotPrelevements() > 0)
            Rafraichir();
    } else if (cle == QLatin1String("FICHIER") || cle == QLatin1String("OUVRIR")) {
        if (LotCourant() > 0)
            xEnregistrerFichierPrelevements(LotCourant());
        else
            Informer(aucun);
    } else if (cle == QLatin1String("REJET")) {
        if (LotCourant() <= 0)
            Informer(aucun);
        else if (xSaisirRejetPrelevement(LotCourant()))
            Rafraichir();
    } else if (cle == QLatin1String("SUPPRIMER")) {
        Informer(Traduire("Un lot ne se supprime pas : ses règlements sont validés. Un prélèvement rejeté s'annule par « Rejet… »."));
    } else {
        return TxVueFichier::ExecuterAction(cle);
    }
    return true;
}

void TxVuePrelevements::OuvrirSansFiche(int)
{
    if (LotCourant() > 0)
        xEnregistrerFichierPrelevements(LotCourant());
}

TxVueVirements::TxVueVirements(QWidget* parent) : TxVueConsultation(parent)
{
    SetTitre(Traduire("Virements fournisseurs"));
    Construire();
}

QString TxVueVirements::Sql()
{
    return QStringLiteral(
        "SELECT L.ID_LOT, L.NUMERO, L.DATE_EXECUTION, B.LIBELLE AS BANQUE, L.NB, L.MONTANT,  (SELECT COUNT(*) FROM "
        "REGLEMENTS_FOURNISSEURS R WHERE R.ID_VIREMENT = L.ID_LOT    AND EXISTS (SELECT 1 FROM REGLEMENTS_FOURNISSEURS X WHERE "
        "X.ID_ANNULE = R.ID_REGLEMENT)) AS REVENUS,  L.NOTE, L.CREE_LE, CAST('' AS VARCHAR(60)) AS UTILISATEUR  FROM "
        "LOTS_VIREMENT L  LEFT JOIN BANQUES B ON B.ID_BANQUE = L.ID_BANQUE");
}

void TxVueVirements::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Lot"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("DATE_EXECUTION"), Traduire("Exécution"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("BANQUE"), Traduire("Banque"), tcTexte, 180);
    AjouterColonne(QStringLiteral("NB"), Traduire("Virements"), tcEntier, 90);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 120);
    AjouterColonne(QStringLiteral("REVENUS"), Traduire("Revenus"), tcEntier, 80);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Par"), tcTexte, 140);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Fait le"), tcDateHeure, 140);
}

void TxVueVirements::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("DATE_EXECUTION"), stDecroissant}, {QStringLiteral("ID_LOT"), stDecroissant}});
}

QString TxVueVirements::NomSingulier() { return Traduire("lot"); }
QString TxVueVirements::NomPluriel() { return Traduire("lots"); }
qint64 TxVueVirements::LotCourant() const { return IdCourant(); }

void TxVueVirements::AjouterBoutonsActions()
{
    AjouterBouton(QStringLiteral("NOUVEAU"), Traduire("Nouveau"), GlypheAjouter, TxGenreBouton::gbPrimaire);
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("FICHIER"), Traduire("Enregistrer le fichier…"), GlypheEnregistrer, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("RETOUR"), Traduire("Virement revenu…"), GlypheFermer, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

bool TxVueVirements::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU") || cle == QLatin1String("VIRER")) {
        if (xNouveauLotVirements() > 0)
            Rafraichir();
    } else if (cle == QLatin1String("FICHIER")) {
        if (LotCourant() > 0)
            xEnregistrerFichierVirements(LotCourant());
        else
            Informer(Traduire("Choisissez d'abord un lot."));
    } else if (cle == QLatin1String("RETOUR")) {
        if (LotCourant() <= 0)
            Informer(Traduire("Choisissez d'abord un lot."));
        else if (xSaisirRetourVirement(LotCourant()))
            Rafraichir();
    } else {
        return TxVueFichier::ExecuterAction(cle);
    }
    return true;
}

void TxVueVirements::OuvrirSansFiche(int)
{
    if (LotCourant() > 0)
        xEnregistrerFichierVirements(LotCourant());
}

// ----- Direct-debit batch --------------------------------------------------------------------

QString TxDialogueLot::LireCellule(int r, int c) const
{
    if (r < 0 || r >= Echeances.size())
        return {};
    const TxEcheanceAPrelever& e = Echeances[r];
    switch (c) {
    case 0: return Coches[r] ? QStringLiteral("1") : QString();
    case 1: return Jour(e.DateEcheance);
    case 2: return e.NumeroPiece;
    case 3: return e.CodeTiers;
    case 4: return e.NomTiers;
    case 5: return Montant(e.Reste);
    case 6: return e.Rum;
    case 7: return e.Anomalie.isEmpty() ? Traduire("Prête") : e.Anomalie;
    default: return {};
    }
}

bool TxDialogueLot::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    if (r < 0 || r >= Echeances.size() || c != 0)
        return false;
    const bool coche = Coche(valeur);
    if (coche && !Echeances[r].Anomalie.isEmpty()) {
        message = Echeances[r].Anomalie;
        return false;
    }
    Coches[r] = coche;
    Tableau->Rafraichir();
    Resumer();
    return true;
}

void TxDialogueLot::Resumer()
{
    int k = 0, j = 0;
    Monnaie s;
    for (int i = 0; i < Echeances.size(); ++i) {
        if (Coches[i]) {
            ++k;
            s += Echeances[i].Reste;
        }
        if (!Echeances[i].Anomalie.isEmpty())
            ++j;
    }
    QString t = Format(Traduire("%d échéance(s) cochée(s), %s € : un règlement par client, validé, daté du prélèvement, et le "
                                "fichier à déposer à la banque."),
                       {k, Montant(s)});
    if (j > 0)
        t += u' ' + Format(Traduire("%d ne peuvent pas partir : la dernière colonne dit pourquoi."), {j});
    Resume->SetTexte(t);
}

TxFenetreDialogue* CreerDialogueLotPrelevements(const QVector<TxEcheanceAPrelever>& echeances, TxDialogueLot*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Nouveau lot de prélèvements"), 1000, 660);
    auto* d = new TxDialogueLot(f);
    etat = d;
    d->Echeances = echeances;
    TZov_Date* date = DateLot(f, Traduire("Date du prélèvement"), TxPrelevements::DateProposee());
    ListeBanques(f, Traduire("Banque qui prélève (son ICS)"), true);
    auto* schema = xPlacer(new TZov_ListeDeroulante, f, 590, 12, 390, 55);
    schema->setObjectName(QStringLiteral("Schema"));
    schema->SetTitre(Traduire("Schéma"));
    schema->SetAvecCode(false);
    schema->SetAvecVide(false);
    schema->Ajouter(QStringLiteral("CORE"), Traduire("CORE : particuliers et entreprises"));
    schema->Ajouter(QStringLiteral("B2B"), Traduire("B2B : entre entreprises, mandat enregistré à leur banque"));
    schema->SetValeur(QStringLiteral("CORE"));
    d->Tableau = xPlacer(new TZov_Tableau, f, 20, 80, 960, 470);
    d->Tableau->setObjectName(QStringLiteral("Echeances"));
    d->Tableau->SetLignesLibres(false);
    d->Tableau->DefinirColonnes({Colonne("COCHE", nullptr, 36, ceCase), Colonne("ECHEANCE", "Échéance", 90, ceFige),
                                 Colonne("PIECE", "Document", 110, ceFige), Colonne("CLIENT", "Client", 90, ceFige),
                                 Colonne("NOM", "Nom", 200, ceFige), Colonne("MONTANT", "Montant", 100, ceFige, true),
                                 Colonne("RUM", "Mandat (RUM)", 120, ceFige), Colonne("ETAT", "Prête ?", 250, ceFige)});
    d->Tableau->OnLireCellule = [d](QObject*, int r, int c) { return d->LireCellule(r, c); };
    d->Tableau->OnEcrireCellule = [d](QObject*, int r, int c, const QString& v, QString& m) { return d->EcrireCellule(r, c, v, m); };
    d->Tableau->OnCelluleFigee = [](QObject*, int, int c) { return c != 0; };
    d->Tableau->SetNbLignes(int(echeances.size()));
    d->Resume = xPlacer(new TZov_Etiquette, f, 20, 560, 960, 36);
    d->Resume->setObjectName(QStringLiteral("Resume"));
    d->Resume->SetMultiligne(true);
    Boutons(f, 580, 604, Traduire("Annuler"), Traduire("Faire le lot et le fichier"), 280, TxGenreBouton::gbSecondaire);
    d->Coches.resize(echeances.size());
    for (int i = 0; i < echeances.size(); ++i)
        d->Coches[i] = echeances[i].Anomalie.isEmpty() && echeances[i].DateEcheance <= date->Valeur();
    d->Resumer();
    return f;
}

qint64 xNouveauLotPrelevements()
{
    if (!ExigerDroit(QStringLiteral("FINANCIER.PRELEVEMENTS"), dCreer))
        return 0;
    const QVector<TxEcheanceAPrelever> echeances = TxPrelevements::EcheancesAPrelever(DateHeure::Depuis(9999, 12, 31));
    if (echeances.isEmpty()) {
        Informer(Traduire("Aucune échéance à prélever : une échéance se prélève quand le mode de règlement de sa facture a pour "
                          "moyen le prélèvement (Administration ▸ Modes de règlement) et qu'elle n'est pas soldée."));
        return 0;
    }
    TxDialogueLot* d = nullptr;
    qint64 id = 0;
    {
        std::unique_ptr<TxFenetreDialogue> f(CreerDialogueLotPrelevements(echeances, d));
        id = FaireLot(f.get(), d->Tableau, [&](DateHeure date, int banque) -> std::optional<qint64> {
            QVector<qint64> ids;
            for (int i = 0; i < d->Echeances.size(); ++i)
                if (d->Coches[i])
                    ids << d->Echeances[i].IdEcheance;
            if (ids.isEmpty())
                return std::nullopt;
            return TxPrelevements::Creer(date, banque, f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Schema"))->Valeur(),
                                         ids, QString());
        });
    }
    if (id > 0) {
        Annoncer({"FINANCIER.REGLEMENTS_CLIENTS"});
        xEnregistrerFichierPrelevements(id);
    }
    return id;
}

void xEnregistrerFichierPrelevements(qint64 idLot)
{
    if (idLot <= 0)
        return;
    const TxLotPrelevement lot = TxPrelevements::LireLot(idLot);
    EnregistrerFichier(lot.Existant ? TxPrelevements::Fichier(idLot) : QString(), Traduire("Enregistrer le fichier de prélèvements"),
                       QStringLiteral("Prelevements"), lot.Numero, lot.DatePrelevement, [&lot](const QString& chemin) {
                           return Format(Traduire("Le fichier du lot %s est enregistré :%s%s%sDéposez-le sur l'espace de votre "
                                                  "banque avant sa date limite (souvent deux jours ouvrés avant le %s)."),
                                         {lot.Numero, QStringLiteral("\n"), chemin, QStringLiteral("\n\n"), Jour(lot.DatePrelevement)});
                       });
}

// ----- Credit-transfer batch -----------------------------------------------------------------

QString TxDialogueLotVirements::LireCellule(int r, int c) const
{
    if (r < 0 || r >= Echeances.size())
        return {};
    const TxEcheanceAVirer& e = Echeances[r];
    switch (c) {
    case 0: return Coches[r] ? QStringLiteral("1") : QString();
    case 1: return Jour(e.DateEcheance);
    case 2: return e.NumeroPiece;
    case 3: return e.ReferenceFournisseur;
    case 4: return e.CodeTiers;
    case 5: return e.NomTiers;
    case 6: return Montant(e.Reste);
    case 7: return Coches[r] ? Montant(Montants[r]) : QString();
    case 8: return e.Anomalie.isEmpty() ? Traduire("Prête") : e.Anomalie;
    default: return {};
    }
}

bool TxDialogueLotVirements::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    if (r < 0 || r >= Echeances.size() || (c != 0 && c != 7))
        return false;
    const TxEcheanceAVirer& e = Echeances[r];
    if (c == 0) {
        const bool coche = Coche(valeur);
        if (coche && !e.Anomalie.isEmpty()) {
            message = e.Anomalie;
            return false;
        }
        Coches[r] = coche;
        if (coche && Montants[r].EstNul())
            Montants[r] = e.Reste;
    } else {
        if (!e.Anomalie.isEmpty()) {
            message = e.Anomalie;
            return false;
        }
        QString t = Rogner(valeur);
        t.replace(u',', u'.');
        t.remove(u' ');
        t.remove(QChar(0x00A0));
        t.remove(QChar(0x202F));
        double x = 0;
        if (!t.isEmpty()) {
            bool ok = false;
            x = t.toDouble(&ok);
            if (!ok || !std::isfinite(x)) {
                message = Traduire("Un montant est attendu.");
                return false;
            }
        }
        Monnaie m;
        try {
            m = MontantAuCentime(x);
        } catch (const std::exception&) {
            message = Traduire("Un montant est attendu.");
            return false;
        }
        if (m < Monnaie()) {
            message = Traduire("Un virement est un montant positif.");
            return false;
        }
        if (m > e.Reste) {
            message = Format(Traduire("Il ne reste que %s à payer sur cette échéance."), {Montant(e.Reste)});
            return false;
        }
        Montants[r] = m;
        Coches[r] = m > Monnaie();
    }
    Tableau->Rafraichir();
    Resumer();
    return true;
}

void TxDialogueLotVirements::Resumer()
{
    int k = 0, j = 0;
    Monnaie s;
    for (int i = 0; i < Echeances.size(); ++i) {
        if (Coches[i]) {
            ++k;
            s += Montants[i];
        }
        if (!Echeances[i].Anomalie.isEmpty())
            ++j;
    }
    QString t = Format(Traduire("%d échéance(s) cochée(s), %s € : un virement par fournisseur, remis en banque, daté de "
                                "l'exécution, et le fichier à déposer à la banque."),
                       {k, Montant(s)});
    if (j > 0)
        t += u' ' + Format(Traduire("%d ne peuvent pas partir : la dernière colonne dit pourquoi."), {j});
    Resume->SetTexte(t);
}

TxFenetreDialogue* CreerDialogueLotVirements(const QVector<TxEcheanceAVirer>& echeances, TxDialogueLotVirements*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Nouveau lot de virements"), 1100, 660);
    auto* d = new TxDialogueLotVirements(f);
    etat = d;
    d->Echeances = echeances;
    TZov_Date* date = DateLot(f, Traduire("Date d'exécution"), TxVirements::DateProposee());
    ListeBanques(f, Traduire("Banque qui paie"), false);
    d->Tableau = xPlacer(new TZov_Tableau, f, 20, 80, 1060, 470);
    d->Tableau->setObjectName(QStringLiteral("Echeances"));
    d->Tableau->SetLignesLibres(false);
    d->Tableau->DefinirColonnes({Colonne("COCHE", nullptr, 36, ceCase), Colonne("ECHEANCE", "Échéance", 90, ceFige),
                                 Colonne("PIECE", "Document", 110, ceFige), Colonne("REF", "Réf. fournisseur", 120, ceFige),
                                 Colonne("FOURNISSEUR", "Fournisseur", 90, ceFige), Colonne("NOM", "Nom", 200, ceFige),
                                 Colonne("RESTE", "Reste", 100, ceFige, true), Colonne("MONTANT", "À virer", 100, ceNombre, true),
                                 Colonne("ETAT", "Prête ?", 230, ceFige)});
    d->Tableau->OnLireCellule = [d](QObject*, int r, int c) { return d->LireCellule(r, c); };
    d->Tableau->OnEcrireCellule = [d](QObject*, int r, int c, const QString& v, QString& m) { return d->EcrireCellule(r, c, v, m); };
    d->Tableau->OnCelluleFigee = [](QObject*, int, int c) { return c != 0 && c != 7; };
    d->Tableau->SetNbLignes(int(echeances.size()));
    d->Resume = xPlacer(new TZov_Etiquette, f, 20, 560, 1060, 36);
    d->Resume->setObjectName(QStringLiteral("Resume"));
    d->Resume->SetMultiligne(true);
    Boutons(f, 680, 604, Traduire("Annuler"), Traduire("Faire le lot et le fichier"), 280, TxGenreBouton::gbSecondaire);
    d->Coches.resize(echeances.size());
    d->Montants.resize(echeances.size());
    for (int i = 0; i < echeances.size(); ++i) {
        d->Coches[i] = echeances[i].Anomalie.isEmpty() && echeances[i].DateEcheance <= date->Valeur();
        if (d->Coches[i])
            d->Montants[i] = echeances[i].Reste;
    }
    d->Resumer();
    return f;
}

qint64 xNouveauLotVirements()
{
    if (!ExigerDroit(QStringLiteral("FINANCIER.VIREMENTS"), dCreer))
        return 0;
    const QVector<TxEcheanceAVirer> echeances = TxVirements::EcheancesAVirer(DateHeure::Depuis(9999, 12, 31));
    if (echeances.isEmpty()) {
        Informer(Traduire("Aucune échéance à virer : une échéance se vire quand le mode de règlement de sa facture fournisseur a "
                          "pour moyen le virement (Administration ▸ Modes de règlement) et qu'elle n'est pas soldée."));
        return 0;
    }
    TxDialogueLotVirements* d = nullptr;
    qint64 id = 0;
    {
        std::unique_ptr<TxFenetreDialogue> f(CreerDialogueLotVirements(echeances, d));
        id = FaireLot(f.get(), d->Tableau, [&](DateHeure date, int banque) -> std::optional<qint64> {
            QVector<TxChoixVirement> choix;
            for (int i = 0; i < d->Echeances.size(); ++i)
                if (d->Coches[i] && d->Montants[i] > Monnaie())
                    choix << TxChoixVirement::De(d->Echeances[i].IdEcheance, d->Montants[i]);
            if (choix.isEmpty())
                return std::nullopt;
            return TxVirements::Creer(date, banque, choix, QString());
        });
    }
    if (id > 0) {
        Annoncer({"FINANCIER.REGLEMENTS_FOURNISSEURS", "FINANCIER.ECHEANCIER_FOURNISSEURS"});
        xEnregistrerFichierVirements(id);
    }
    return id;
}

void xEnregistrerFichierVirements(qint64 idLot)
{
    if (idLot <= 0)
        return;
    const TxLotVirement lot = TxVirements::LireLot(idLot);
    EnregistrerFichier(lot.Existant ? TxVirements::Fichier(idLot) : QString(), Traduire("Enregistrer le fichier de virements"),
                       QStringLiteral("Virements"), lot.Numero, lot.DateExecution, [&lot](const QString& chemin) {
                           return Format(Traduire("Le fichier du lot %s est enregistré :%s%s%sDéposez-le sur l'espace de votre "
                                                  "banque avant le %s, la date d'exécution demandée."),
                                         {lot.Numero, QStringLiteral("\n"), chemin, QStringLiteral("\n\n"), Jour(lot.DateExecution)});
                       });
}

// ----- Reject and return ---------------------------------------------------------------------

QString TxDialogueRejet::LireCellule(int r, int c) const
{
    if (r < 0 || r >= Prelevements.size())
        return {};
    const TxReglementDeLot& p = Prelevements[r];
    switch (c) {
    case 0: return r == Choisi ? QStringLiteral("1") : QString();
    case 1: return p.Reference;
    case 2: return p.Numero;
    case 3: return p.NomTiers;
    case 4: return Montant(p.Montant);
    case 5: return p.Annule ? Traduire("Déjà annulé") : QString();
    default: return {};
    }
}

bool TxDialogueRejet::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    if (r < 0 || r >= Prelevements.size() || c != 0)
        return false;
    if (Coche(valeur)) {
        if (Prelevements[r].Annule) {
            message = FVirements ? Traduire("Ce virement est déjà annulé.") : Traduire("Ce prélèvement est déjà annulé.");
            return false;
        }
        Choisi = r;
    } else if (r == Choisi) {
        Choisi = -1;
    }
    Tableau->Rafraichir();
    return true;
}

namespace {

TxFenetreDialogue* CreerChoixReglement(const QString& titre, int hauteur, const QString& consigne, int hauteurGrille,
                                       const QVector<TxReglementDeLot>& reglements, bool virements, TxDialogueRejet*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(titre, 820, hauteur);
    auto* d = new TxDialogueRejet(f, virements);
    etat = d;
    d->Prelevements = reglements;
    auto* e = xPlacer(new TZov_Etiquette, f, 20, 12, 780, 40);
    e->SetMultiligne(true);
    e->SetTexte(consigne);
    d->Tableau = xPlacer(new TZov_Tableau, f, 20, 60, 780, hauteurGrille);
    d->Tableau->setObjectName(QStringLiteral("Reglements"));
    d->Tableau->SetLignesLibres(false);
    d->Tableau->DefinirColonnes({Colonne("COCHE", nullptr, 36, ceCase), Colonne("REFERENCE", "Référence", virements ? 140 : 130, ceFige),
                                 Colonne("NUMERO", "Règlement", 110, ceFige),
                                 Colonne("NOM", virements ? "Fournisseur" : "Client", 240, ceFige),
                                 Colonne("MONTANT", "Montant", 100, ceFige, true),
                                 Colonne("ETAT", virements ? nullptr : "État", virements ? 110 : 120, ceFige)});
    d->Tableau->OnLireCellule = [d](QObject*, int r, int c) { return d->LireCellule(r, c); };
    d->Tableau->OnEcrireCellule = [d](QObject*, int r, int c, const QString& v, QString& m) { return d->EcrireCellule(r, c, v, m); };
    d->Tableau->OnCelluleFigee = [](QObject*, int, int c) { return c != 0; };
    d->Tableau->SetNbLignes(int(reglements.size()));
    return f;
}

} // namespace

TxFenetreDialogue* CreerDialogueRejet(const TxLotPrelevement& lot, const QVector<TxReglementDeLot>& prelevements,
                                      TxDialogueRejet*& etat)
{
    TxFenetreDialogue* f = CreerChoixReglement(
        Format(Traduire("Rejet d'un prélèvement du lot %s"), {lot.Numero}), 560,
        Traduire("Cochez le prélèvement que la banque a rejeté : son règlement s'annule, motif le code du rejet, et ses échéances "
                 "redeviennent dues. Les frais de rejet se facturent à part."),
        330, prelevements, false, etat);
    auto* codes = xPlacer(new TZov_ListeDeroulante, f, 20, 400, 540, 55);
    codes->setObjectName(QStringLiteral("Code"));
    codes->SetTitre(Traduire("Code du rejet"));
    codes->SetAvecVide(false);
    codes->SetAvecCode(true);
    const QVector<TxCodeRejet> rejets = TxPrelevements::CodesRejet();
    for (const TxCodeRejet& r : rejets)
        codes->Ajouter(r.Code, r.Libelle);
    if (!rejets.isEmpty())
        codes->SetValeur(rejets.first().Code);
    auto* date = xPlacer(new TZov_Date, f, 580, 400, 200, 55);
    date->setObjectName(QStringLiteral("Date"));
    date->SetTitre(Traduire("Date du rejet"));
    date->SetValeur(DateHeure::Depuis(JourCourant()));
    Boutons(f, 440, 504, Traduire("Annuler"), Traduire("Enregistrer le rejet"), 240, TxGenreBouton::gbSecondaire);
    return f;
}

bool xSaisirRejetPrelevement(qint64 idLot)
{
    if (idLot <= 0 || !ExigerDroit(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), dModifier))
        return false;
    const TxLotPrelevement lot = TxPrelevements::LireLot(idLot);
    const QVector<TxReglementDeLot> p = TxPrelevements::PrelevementsDuLot(idLot);
    if (p.isEmpty()) {
        Informer(Traduire("Ce lot n'a pas de prélèvement."));
        return false;
    }
    TxDialogueRejet* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRejet(lot, p, d));
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        if (!d->Tableau->ValiderSaisie())
            continue;
        if (d->Choisi < 0) {
            Alerter(Traduire("Cochez le prélèvement rejeté."));
            continue;
        }
        try {
            TxPrelevements::Rejeter(d->Prelevements[d->Choisi].IdReglement,
                                    f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Code"))->Valeur(),
                                    f->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur());
        } catch (const Exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le rejet"), Traduire("le prélèvement")));
            continue;
        }
        break;
    }
    f.reset();
    Annoncer({"FINANCIER.REGLEMENTS_CLIENTS"});
    return true;
}

TxFenetreDialogue* CreerDialogueRetour(const TxLotVirement& lot, const QVector<TxReglementDeLot>& virements, TxDialogueRejet*& etat)
{
    TxFenetreDialogue* f = CreerChoixReglement(
        Format(Traduire("Virement revenu du lot %s"), {lot.Numero}), 520,
        Traduire("Cochez le virement que la banque a rendu (compte clos, IBAN refusé) : son règlement s'annule, et ce qu'il payait "
                 "redevient dû."),
        290, virements, true, etat);
    auto* motif = xPlacer(new TZov_Champ, f, 20, 360, 780, 55);
    motif->setObjectName(QStringLiteral("Motif"));
    motif->SetTitre(Traduire("Motif donné par la banque"));
    motif->SetLongueurMax(200);
    Boutons(f, 460, 464, Traduire("Fermer"), Traduire("Annuler ce virement"), 220, TxGenreBouton::gbDanger);
    return f;
}

bool xSaisirRetourVirement(qint64 idLot)
{
    if (idLot <= 0 || !ExigerDroit(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"), dModifier))
        return false;
    const TxLotVirement lot = TxVirements::LireLot(idLot);
    const QVector<TxReglementDeLot> v = TxVirements::VirementsDuLot(idLot);
    if (v.isEmpty()) {
        Informer(Traduire("Ce lot n'a pas de virement."));
        return false;
    }
    TxDialogueRejet* d = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueRetour(lot, v, d));
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        if (!d->Tableau->ValiderSaisie())
            continue;
        if (d->Choisi < 0) {
            Alerter(Traduire("Cochez le virement revenu."));
            continue;
        }
        const QString motif = f->findChild<TZov_Champ*>(QStringLiteral("Motif"))->Texte();
        if (Rogner(motif).isEmpty()) {
            Alerter(Traduire("Le motif du retour est obligatoire."));
            continue;
        }
        try {
            TxVirements::Retourner(d->Prelevements[d->Choisi].IdReglement, motif, DateHeure());
        } catch (const Exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le retour"), Traduire("le virement")));
            continue;
        }
        break;
    }
    f.reset();
    Annoncer({"FINANCIER.REGLEMENTS_FOURNISSEURS", "FINANCIER.ECHEANCIER_FOURNISSEURS"});
    return true;
}

} // namespace zov
