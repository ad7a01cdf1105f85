/*
 * Prepares the database rows and screens used by the banking tests, then drives the screens as a
 * user would. Setup opens an administrator session before installing the banking screens, and
 * teardown undoes this in reverse, starting with the window. Rows go in through short transactions
 * of their own, so they are committed before a screen reads them. The ids returned for third
 * parties and banks are what the payment helpers expect.
 */
#include "tests/screens/24-banking/EcransBanque.h"

#include "screens/24-banking/Banque.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace zov::test {

void EcranBanque::SetUp()
{
    TestBaseEmbarquee::SetUp();
    // Emptied here and again in teardown, so that nothing it holds passes from one test's database
    // to the next.
    TxReferences::Vider();
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    InstallerEcransBanque();
}

void EcranBanque::TearDown()
{
    FFenetre.reset();
    Session().Fermer();
    TxReferences::Vider();
    TestBaseEmbarquee::TearDown();
}

TxVueFichier* EcranBanque::Liste(const QString& cle)
{
    // Assigning the new window destroys the one from an earlier call, so a test works on one
    // window at a time.
    FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
    // A view of another type makes the cast give null: the failure is recorded and null returned,
    // which the caller must check before using the view.
    auto* v = dynamic_cast<TxVueFichier*>(TxRegistreVues::Classe(cle)(nullptr));
    EXPECT_NE(v, nullptr) << cle.toStdString();
    if (!v)
        return nullptr;
    v->SetCle(cle);
    FFenetre->Montrer(v);
    v->Activer();
    QCoreApplication::processEvents();
    return v;
}

void EcranBanque::Ecrire(const QString& sql, const QVariantList& p)
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
}

qint64 EcranBanque::Entier(const QString& sql, const QVariantList& p) { return Connexion().ScalaireInt64(sql, p, -1); }

QString EcranBanque::Texte(const QString& sql, const QVariantList& p)
{
    auto q = Connexion().Requete(sql);
    q->LierPositions(p);
    // The marker lets a test tell a query without a row from one whose first column is empty.
    return q->Ouvrir() ? q->Champ(0).Texte() : QStringLiteral("<aucune>");
}

int32_t EcranBanque::Client(const QString& code, const QString& modeReglement)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        // The id returned by this insert keys the second statement; sharing a transaction keeps
        // the two rows together.
        id = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', ?) RETURNING ID_TIERS"), {code}, 0);
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (?, ?) "
                                            "MATCHING (ID_TIERS)"),
                             {id, modeReglement.isEmpty() ? QVariant() : QVariant(modeReglement)});
    });
    return id;
}

int32_t EcranBanque::Fournisseur(const QString& code)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        id = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('FOURNISSEUR', ?) RETURNING ID_TIERS"), {code}, 0);
    });
    return id;
}

int32_t EcranBanque::Banque(const QString& code, bool parDefaut)
{
    TxBanque b = TxBanques::Nouveau();
    b.Code = code;
    b.Libelle = QStringLiteral("Banque ") + code;
    b.ParDefaut = parDefaut;
    return TxBanques::Enregistrer(b);
}

void EcranBanque::ReglementClient(int32_t client, const QString& moyen, int32_t banque)
{
    // Counts for the whole run, not per test, so numbers stay distinct but a test can't rely on
    // starting at RCB-1. An empty payment means or a bank id of 0 or less is stored as NULL.
    static int n = 0;
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN, ID_BANQUE) "
                          "VALUES (?, 'ENCAISSEMENT', ?, DATE '2026-03-02', 10, ?, ?)"),
           {QStringLiteral("RCB-%1").arg(++n), client, moyen.isEmpty() ? QVariant() : QVariant(moyen),
            banque > 0 ? QVariant(banque) : QVariant()});
}

void EcranBanque::ReglementFournisseur(int32_t fournisseur, const QString& moyen, int32_t banque)
{
    static int n = 0;
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN, ID_BANQUE) "
                          "VALUES (?, 'DECAISSEMENT', ?, DATE '2026-03-02', 10, ?, ?)"),
           {QStringLiteral("RFB-%1").arg(++n), fournisseur, moyen.isEmpty() ? QVariant() : QVariant(moyen),
            banque > 0 ? QVariant(banque) : QVariant()});
}

void EcranBanque::ImposerLongueur(int longueur)
{
    // A length of 8 writes "oui" and 8; 0 or less writes "non" and puts the length at 11.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), longueur > 0 ? QStringLiteral("oui") : QStringLiteral("non"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QString::number(longueur > 0 ? longueur : 11));
}

void EcranBanque::Quitter(QWidget* champ)
{
    auto* c = qobject_cast<TZov_Champ*>(champ);
    // A composite field is left through its inner editor, so the event goes there; other widgets
    // receive it directly. sendEvent delivers before returning, which is why the event can live on
    // the stack.
    QWidget* cible = c ? static_cast<QWidget*>(c->Edit()) : champ;
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(cible, &e);
}

} // namespace zov::test
