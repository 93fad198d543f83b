;kc74 demo program: counts register 0x20 up
	org	0
start:	movlw	0x01
	movwf	0x20
loop:	incf	0x20,1
	goto	loop
	end
