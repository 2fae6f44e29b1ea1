# file: cli/driver.cpp
# what: the last piece's systems not counted for the next file's numbering
s/    number += CountSystems(filling_->Piece);/    (void)CountSystems(filling_->Piece);/
