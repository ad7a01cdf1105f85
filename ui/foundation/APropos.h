#pragma once
// The about window and the system-information window it opens, built in
// code. They know nothing of the program: the caller gives the texts,
// addresses and credits, the colours and font, and two callbacks. (The JSON
// reading helper of these windows' callers is LireTexteJson of core/Json.)
//
// Qt forms: QDialogs; Escape closes them; the icon is the brand mark drawn
// at 48 × 48; the build date is stamped by CMake when the build is
// configured; dark title bars are left to the desktop (nothing is asked).
#include "platform/rtl/DateHeure.h"
#include "ui/foundation/Theme.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QVector>

#include <functional>

class QLabel;

namespace zov {

// The maker of the product, named in the rights line, the maker line and
// the closing sentence.
inline const QString NomEditeur = QStringLiteral("Zov Logiciels");

struct TxCouleursAPropos {
    TColor Fond = clNone, Carte = clNone, Survol = clNone, Bordure = clNone, Texte = clNone, Texte2 = clNone,
           Texte3 = clNone, Accent = clNone, Logo = clNone;
    QString PoliceUI;
};
// The colours of the current theme, in the theme's face.
TxCouleursAPropos CouleursAProposDuTheme();

struct TxComposantLibre {
    QString Nom, Role, Licence, Adresse;
};

struct TxDonneesAPropos {
    QString Logiciel, Produit, VersionAffichee, VersionComplete;
    DateHeure DateVersion; // not set: the build date
    bool AvecRapport = false;
    QString FormeJuridique, Commune, Site, AdresseSite, AdresseNouveautes, AdresseCgv, AdresseMentions, Support,
        Revendeur;
    QVector<TxComposantLibre> Composants;
    QStringList InformationsSysteme;
};

// 1: the report for the support.
using TxSurActionAPropos = std::function<void(int)>;
using TxSurAdresse = std::function<void(const QString&)>;

class TxFenetreAPropos;

class TxBoutonAPropos : public QWidget {
    Q_OBJECT
public:
    TxBoutonAPropos(QWidget* parent, const TxCouleursAPropos& couleurs);
    const QString& Texte() const { return FTexte; }
    void SetTexte(const QString& v);
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    TxCouleursAPropos FC;
    QString FTexte;
    bool FSurvol = false, FEnfonce = false;
};

class TxLienAPropos : public QWidget {
    Q_OBJECT
public:
    TxLienAPropos(QWidget* parent, const TxCouleursAPropos& couleurs, const QFont& police);
    const QString& Texte() const { return FTexte; }
    // The width and height follow the text.
    void SetTexte(const QString& v);
    QString Adresse;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    TxCouleursAPropos FC;
    QString FTexte;
    bool FSurvol = false;
};

class TxFenetreAPropos : public QDialog {
    Q_OBJECT
public:
    static TxFenetreAPropos* CreerPour(QWidget* proprietaire, const TxDonneesAPropos& d, const TxCouleursAPropos& c,
                                      TxSurActionAPropos surAction, TxSurAdresse surAdresse);
    const TxCouleursAPropos& Couleurs() const { return FC; }
    const TxDonneesAPropos& Donnees() const { return FD; }
    int Ppp() const { return FPpi; }
    const QVector<int>& Filets() const { return FFilets; }
    void OuvrirAdresse(const QString& adresse);
    void OuvrirInformations();
    // Tests: the system-information window once made, before it shows.
    std::function<void(QDialog*)> OnInformations;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TxFenetreAPropos(QWidget* proprietaire, const TxDonneesAPropos& d, const TxCouleursAPropos& c, int ppp);
    void Disposer();
    int S(int v) const;
    QFont PolicePoints(int points, bool gras) const;
    TxDonneesAPropos FD;
    TxCouleursAPropos FC;
    TxSurActionAPropos FSurAction;
    TxSurAdresse FSurAdresse;
    int FPpi = 96;
    QVector<int> FFilets;
    QString FPoliceMarque;
};

class TxFenetreInformations : public QDialog {
    Q_OBJECT
public:
    TxFenetreInformations(TxFenetreAPropos* proprietaire, const QStringList& lignes, const TxCouleursAPropos& c);
    const QStringList& Lignes() const { return FLignes; }
    QString Retour() const;
    void Copier();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStringList FLignes;
    TxCouleursAPropos FC;
    int FPpi = 96;
    QLabel* FMot = nullptr;
};

// The five standard lines of the system-information window.
QStringList InformationsSysteme();
// When this build was made (CMake's stamp, else the program file's time).
QDateTime DateConstruction();

TxFenetreAPropos* CreerFenetreAPropos(QWidget* proprietaire, const TxDonneesAPropos& d, const TxCouleursAPropos& c,
                                      TxSurActionAPropos surAction = {}, TxSurAdresse surAdresse = {});
void MontrerAPropos(QWidget* proprietaire, const TxDonneesAPropos& d, const TxCouleursAPropos& c,
                    TxSurActionAPropos surAction = {}, TxSurAdresse surAdresse = {});

} // namespace zov
