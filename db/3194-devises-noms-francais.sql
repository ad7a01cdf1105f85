-- Devises que les versions précédentes livraient sous le nom anglais ou
-- espagnol que laisse le catalogue français d'iso-codes : chacune prend son
-- nom français là où son nom est encore exactement celui qui a été livré ;
-- un nom que le garage a changé reste le sien. Écrit avec
-- db/3191-pays-devises.sql par tools/references-iso.py depuis le paquet
-- iso-codes 4.15.0-1 de Debian : on relance le générateur et on valide sa
-- sortie, jamais à la main. Rejouable : une devise déjà renommée ne répond
-- plus.
SET TERM ^ ;
EXECUTE BLOCK
AS
BEGIN
  UPDATE DEVISES SET LIBELLE = 'Manat azerbaïdjanais' WHERE CODE = 'AZN' AND LIBELLE = 'Azerbaijan Manat';
  UPDATE DEVISES SET LIBELLE = 'Euro WIR' WHERE CODE = 'CHE' AND LIBELLE = 'WIR Euro';
  UPDATE DEVISES SET LIBELLE = 'Franc WIR' WHERE CODE = 'CHW' AND LIBELLE = 'WIR Franc';
  UPDATE DEVISES SET LIBELLE = 'Unité de compte du Chili' WHERE CODE = 'CLF' AND LIBELLE = 'Unidad de Fomento';
  UPDATE DEVISES SET LIBELLE = 'Unité de valeur réelle (Colombie)' WHERE CODE = 'COU' AND LIBELLE = 'Unidad de Valor Real';
  UPDATE DEVISES SET LIBELLE = 'Kip laotien' WHERE CODE = 'LAK' AND LIBELLE = 'Lao Kip';
  UPDATE DEVISES SET LIBELLE = 'Unité d''investissement mexicaine (UDI)' WHERE CODE = 'MXV' AND LIBELLE = 'Mexican Unidad de Inversion (UDI)';
  UPDATE DEVISES SET LIBELLE = 'Dollar américain (jour suivant)' WHERE CODE = 'USN' AND LIBELLE = 'US Dollar (Next day)';
  UPDATE DEVISES SET LIBELLE = 'Peso uruguayen en unités indexées' WHERE CODE = 'UYI' AND LIBELLE = 'Uruguay Peso en Unidades Indexadas (UI)';
  UPDATE DEVISES SET LIBELLE = 'Unité de prévoyance (Uruguay)' WHERE CODE = 'UYW' AND LIBELLE = 'Unidad Previsional';
  UPDATE DEVISES SET LIBELLE = 'Bolivar souverain' WHERE CODE = 'VED' AND LIBELLE = 'Bolívar Soberano';
  UPDATE DEVISES SET LIBELLE = 'Bolivar souverain' WHERE CODE = 'VES' AND LIBELLE = 'Bolívar Soberano';
END^
SET TERM ; ^
