@echo off
rem The page of labels in the browser; Ctrl-C in this window ends it.
"%~dp0labelgen.exe" --serve
